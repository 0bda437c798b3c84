// CheckAlarms: which alarms ring this minute. Weekday alarms ring on their
// days at their minute; every-year alarms once a year, later that day if
// their minute was missed; one-time alarms once, late if they were missed,
// and then disarm themselves in memory and in the file (the caller takes
// their menu check marks off). The check runs for whatever minute it is
// given, and the tick gives it every minute it did not see within the last
// hour, so a wall clock that was set back or forward misses no alarm; what
// keeps a minute from ringing twice is the memory of recent rings below,
// which the file keeps too.
#include "alarm/alarmcheck.h"

#include "app/calendar.h"
#include "app/profile.h"
#include "app/program.h"
#include "app/settings.h"
#include "res/resource.h"

#define RINGS_REMEMBERED 4
#define MINUTES_A_DAY 1440L
#define RING_REMEMBERED_MS (MINUTES_A_DAY * 60 * 1000)
// A ring read from the file may lie this far ahead of the minute checked:
// the hour that summer time repeats.
#define RING_AHEAD_MINUTES 60
#define RING_TEXT_SIZE 20

// One ring of a recurring alarm: the local minute it rang for (0 for none:
// day 1 starts at minute 1440) and the machine's tick count then.
typedef struct tagAlarmRing {
    int64_t Minute;
    DWORD Tick;
} AlarmRing;

static AlarmRing RecentRings[ALARM_COUNT][RINGS_REMEMBERED];
static BYTE NextRing[ALARM_COUNT];
// The last ring of each alarm as the file had it when last looked at: the
// file carries the memory across a restart, and between two clocks.
static char KnownRingText[ALARM_COUNT][RING_TEXT_SIZE];
static int64_t CheckedMinute;

// Wide enough for 9999-12-31 23:59, which 32 bits are not.
static int64_t MinuteSerial(SHORT year, SHORT month, SHORT day, SHORT hour, SHORT minute) {
    return (int64_t)DayNumber(year, month, day) * MINUTES_A_DAY + hour * 60 + minute;
}

static void RememberRingAt(int index, int64_t minute, DWORD tick) {
    AlarmRing* ring = &RecentRings[index][NextRing[index]];
    ring->Minute = minute;
    ring->Tick = tick;
    NextRing[index] = (BYTE)((NextRing[index] + 1) % RINGS_REMEMBERED);
}

// `count` decimal digits; -1 where one is not a digit.
static SHORT ParseDigits(LPCSTR text, int count) {
    SHORT value = 0;
    for (int i = 0; i < count; i++) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = (SHORT)(value * 10 + (text[i] - '0'));
    }
    return value;
}

// "YYYY-MM-DD HH:MM"; 0 for anything else.
static int64_t ParseRingText(LPCSTR text) {
    if (lstrlen(text) != 16 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':') return 0;
    SHORT year = ParseDigits(text, 4);
    SHORT month = ParseDigits(text + 5, 2);
    SHORT day = ParseDigits(text + 8, 2);
    SHORT hour = ParseDigits(text + 11, 2);
    SHORT minute = ParseDigits(text + 14, 2);
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return 0;
    return MinuteSerial(year, month, day, hour, minute);
}

// A ring that the file tells of and this clock has not seen (from before a
// restart, or another clock's) is remembered as if it had rung here, for
// the rest of its day. One far ahead of the minute checked rang on a clock
// that ran ahead, and does not keep the real minute from ringing.
static void TakeRingFromFile(int index) {
    char text[RING_TEXT_SIZE];
    ReadAlarmText("AlarmRang%d", index, text, sizeof(text));
    if (lstrcmp(text, KnownRingText[index]) == 0) return;
    lstrcpy(KnownRingText[index], text);
    int64_t minute = ParseRingText(text);
    int64_t age = CheckedMinute - minute;
    if (minute == 0 || age >= MINUTES_A_DAY || age < -RING_AHEAD_MINUTES) return;
    RememberRingAt(index, minute, GetTickCount() - (DWORD)(age > 0 ? age * 60000 : 0));
}

void ForgetAlarmRings(int index) {
    for (int i = 0; i < RINGS_REMEMBERED; i++) RecentRings[index][i].Minute = 0;
    KnownRingText[index][0] = '\0';
    WriteAlarmText("AlarmRang%d", index, NULL);
}

// A clock set back across a minute that rang (by hand, or the repeated hour
// at the end of summer time) shows that minute again within the day that
// followed the ring. Later than that, the ring was on a clock that had run
// ahead, and the real minute rings.
static BOOL HasRungFor(int index, int64_t minute) {
    TakeRingFromFile(index);
    DWORD now = GetTickCount();
    for (int i = 0; i < RINGS_REMEMBERED; i++) {
        const AlarmRing* ring = &RecentRings[index][i];
        if (ring->Minute == minute && now - ring->Tick < RING_REMEMBERED_MS) return TRUE;
    }
    return FALSE;
}

// In memory and in the file, before the ring's sound can block or a crash
// during it can lose the fact.
static void RememberRing(int index, SHORT year, SHORT month, SHORT day) {
    const AlarmEntry* alarm = &Settings.Alarm[index];
    RememberRingAt(index, MinuteSerial(year, month, day, alarm->AlarmHour, alarm->AlarmMin), GetTickCount());
    wsprintf(KnownRingText[index], "%04d-%02d-%02d %02d:%02d", year, month, day, alarm->AlarmHour, alarm->AlarmMin);
    WriteAlarmText("AlarmRang%d", index, KnownRingText[index]);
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
static BOOL HasRungToday(int index, SHORT year, SHORT month, SHORT day) {
    const AlarmEntry* alarm = &Settings.Alarm[index];
    return HasRungFor(index, MinuteSerial(year, month, day, alarm->AlarmHour, alarm->AlarmMin));
}

static void RingWeekdayAlarm(int index, SHORT year, SHORT month, SHORT day) {
    if (HasRungToday(index, year, month, day)) return;
    RememberRing(index, year, month, day);
    RingAlarmNow(index);
}

// What the ring changes is in the file before the sound plays, so that a
// crash or power cut during a long sound does not make it ring again.
static WORD RingAndDisarm(int index) {
    Settings.Alarm[index].AlarmEnable = 0;
    WriteAlarmNumber("AlarmEnable%d", index, 0);
    RingAlarmNow(index);
    return (WORD)(1 << index);
}

static void CheckEveryYearAlarm(int index, SHORT year, SHORT month, SHORT day, SHORT hour, SHORT minute) {
    AlarmEntry* alarm = &Settings.Alarm[index];
    if (alarm->AlarmEYear == year) return;
    if (alarm->AlarmMonth != month || alarm->AlarmDay != day || !IsAlarmTimeReached(alarm, hour, minute)) return;
    if (HasRungToday(index, year, month, day)) return;
    RememberRing(index, year, month, day);
    alarm->AlarmEYear = year;
    WriteAlarmNumber("AlarmEYear%d", index, year);
    RingAlarmNow(index);
}

static WORD CheckOneTimeAlarm(int index, SHORT year, SHORT month, SHORT day, SHORT hour, SHORT minute) {
    const AlarmEntry* alarm = &Settings.Alarm[index];
    LONG daysPast = DayNumber(year, month, day) - DayNumber(alarm->AlarmYear, alarm->AlarmMonth, alarm->AlarmDay);
    if (daysPast > 0 || (daysPast == 0 && IsAlarmTimeReached(alarm, hour, minute))) return RingAndDisarm(index);
    return 0;
}

WORD CheckAlarms(SHORT year, SHORT month, SHORT day, SHORT hour, SHORT minute) {
    SHORT weekday = DayOfWeek(year, month, day) + 1;
    WORD disarmed = 0;
    CheckedMinute = MinuteSerial(year, month, day, hour, minute);
    for (int i = 0; i < ALARM_COUNT; i++) {
        const AlarmEntry* alarm = &Settings.Alarm[i];
        if (alarm->AlarmEnable != 1) continue;
        if (alarm->AlarmDayOrWeek == IDC_ALARM_WEEKDAY) {
            if (IsChosenWeekday(alarm->AlarmWeek, weekday) && alarm->AlarmHour == hour && alarm->AlarmMin == minute)
                RingWeekdayAlarm(i, year, month, day);
        } else if (alarm->AlarmEveryYear == 1) {
            CheckEveryYearAlarm(i, year, month, day, hour, minute);
        } else {
            disarmed |= CheckOneTimeAlarm(i, year, month, day, hour, minute);
        }
    }
    return disarmed;
}
