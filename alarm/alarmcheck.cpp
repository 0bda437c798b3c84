// CheckAlarms: which alarms ring this minute. Weekday alarms ring on their
// days at their minute; every-year alarms once a year, later that day if
// their minute was missed; one-time alarms once, late if they were missed,
// and then disarm themselves in memory, in the file and in the menu. The
// check runs for whatever minute the clock shows, so a wall clock that was
// set back or forward misses no alarm; what keeps a minute from ringing twice
// is the memory of recent rings below.
#include "alarm/alarmcheck.h"

#include "alarm/calendar.h"
#include "res/resource.h"
#include "settings/profile.h"
#include "settings/settings.h"
#include "shell/program.h"
#include "shell/sysmenu.h"

#define RINGS_REMEMBERED 4
#define RING_REMEMBERED_MS (24UL * 60 * 60 * 1000)

// One ring of a recurring alarm: the local minute it rang for (0 for none:
// day 1 starts at minute 1440) and the machine's tick count then.
typedef struct tagAlarmRing {
    int64_t Minute;
    DWORD Tick;
} AlarmRing;

static AlarmRing RecentRings[ALARM_COUNT][RINGS_REMEMBERED];
static BYTE NextRing[ALARM_COUNT];

// Wide enough for 9999-12-31 23:59, which 32 bits are not.
static int64_t MinuteSerial(SHORT year, SHORT month, SHORT day, SHORT hour, SHORT minute) {
    return (int64_t)DayNumber(year, month, day) * 1440 + hour * 60 + minute;
}

void ForgetAlarmRings(int index) {
    for (int i = 0; i < RINGS_REMEMBERED; i++) RecentRings[index][i].Minute = 0;
}

// A clock set back across a minute that rang (by hand, or the repeated hour
// at the end of summer time) shows that minute again within the day that
// followed the ring. Later than that, the ring was on a clock that had run
// ahead, and the real minute rings.
static BOOL HasRungFor(int index, int64_t minute) {
    DWORD now = GetTickCount();
    for (int i = 0; i < RINGS_REMEMBERED; i++) {
        const AlarmRing* ring = &RecentRings[index][i];
        if (ring->Minute == minute && now - ring->Tick < RING_REMEMBERED_MS) return TRUE;
    }
    return FALSE;
}

static void RememberRing(int index, int64_t minute) {
    AlarmRing* ring = &RecentRings[index][NextRing[index]];
    ring->Minute = minute;
    ring->Tick = GetTickCount();
    NextRing[index] = (BYTE)((NextRing[index] + 1) % RINGS_REMEMBERED);
}

// Days of each weekday choice as a bit set, bit w for w = 1 (Sunday) .. 7.
static const WORD WeekdayChoiceDays[WEEKDAY_CHOICES] = {
    0xFE,                                       // every day
    1 << 1, 1 << 2, 1 << 3, 1 << 4, 1 << 5, 1 << 6, 1 << 7,
    (1 << 2) | (1 << 3) | (1 << 4) | (1 << 5),  // Monday to Thursday
    (1 << 2) | (1 << 3) | (1 << 4) | (1 << 5) | (1 << 6),
    (1 << 2) | (1 << 3) | (1 << 4) | (1 << 5) | (1 << 6) | (1 << 7),
    (1 << 7) | (1 << 1),                        // Saturday and Sunday
};

static BOOL IsChosenWeekday(SHORT choice, SHORT weekday) {
    if (choice < 0 || choice >= WEEKDAY_CHOICES) return FALSE;
    return (WeekdayChoiceDays[choice] >> weekday) & 1;
}

static BOOL IsAlarmTimeReached(const AlarmEntry* alarm, SHORT hour, SHORT minute) {
    return alarm->AlarmHour < hour || (alarm->AlarmHour == hour && alarm->AlarmMin <= minute);
}

static void RingAlarmNow(int index) { SendMessage(MainWindow, WM_COMMAND, IDM_RINGALARM, MAKELPARAM(index, 0)); }

// Weekday and every-year alarms ring for today's date at their own time.
static BOOL RingRecurringAlarm(int index, SHORT year, SHORT month, SHORT day) {
    const AlarmEntry* alarm = &Settings.Alarm[index];
    int64_t minute = MinuteSerial(year, month, day, alarm->AlarmHour, alarm->AlarmMin);
    if (HasRungFor(index, minute)) return FALSE;
    RememberRing(index, minute);
    RingAlarmNow(index);
    return TRUE;
}

static void RingAndDisarm(int index) {
    RingAlarmNow(index);
    Settings.Alarm[index].AlarmEnable = 0;
    WriteAlarmNumber("AlarmEnable%d", index, 0);
    SetAlarmCheckMark(MainWindow, index, 0);
}

static void CheckEveryYearAlarm(int index, SHORT year, SHORT month, SHORT day, SHORT hour, SHORT minute) {
    AlarmEntry* alarm = &Settings.Alarm[index];
    if (alarm->AlarmEYear == year) return;
    if (alarm->AlarmMonth != month || alarm->AlarmDay != day || !IsAlarmTimeReached(alarm, hour, minute)) return;
    if (!RingRecurringAlarm(index, year, month, day)) return;
    alarm->AlarmEYear = year;
    WriteAlarmNumber("AlarmEYear%d", index, year);
}

static void CheckOneTimeAlarm(int index, SHORT year, SHORT month, SHORT day, SHORT hour, SHORT minute) {
    const AlarmEntry* alarm = &Settings.Alarm[index];
    LONG daysPast = DayNumber(year, month, day) - DayNumber(alarm->AlarmYear, alarm->AlarmMonth, alarm->AlarmDay);
    if (daysPast > 0 || (daysPast == 0 && IsAlarmTimeReached(alarm, hour, minute))) RingAndDisarm(index);
}

void CheckAlarms(SHORT year, SHORT month, SHORT day, SHORT hour, SHORT minute) {
    SHORT weekday = DayOfWeek(year, month, day) + 1;
    for (int i = 0; i < ALARM_COUNT; i++) {
        const AlarmEntry* alarm = &Settings.Alarm[i];
        if (alarm->AlarmEnable != 1) continue;
        if (alarm->AlarmDayOrWeek == IDC_ALARM_WEEKDAY) {
            if (IsChosenWeekday(alarm->AlarmWeek, weekday) && alarm->AlarmHour == hour && alarm->AlarmMin == minute)
                RingRecurringAlarm(i, year, month, day);
        } else if (alarm->AlarmEveryYear == 1) {
            CheckEveryYearAlarm(i, year, month, day, hour, minute);
        } else {
            CheckOneTimeAlarm(i, year, month, day, hour, minute);
        }
    }
}
