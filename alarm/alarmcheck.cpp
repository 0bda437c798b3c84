// CheckAlarms: which alarms ring this minute. Weekday alarms ring on their
// days at their minute; every-year alarms once a year, later that day if
// their minute was missed; one-time alarms once, late if they were missed,
// and then disarm themselves in memory, in the file and in the menu.
#include "alarm/alarmcheck.h"

#include "alarm/calendar.h"
#include "res/resource.h"
#include "settings/profile.h"
#include "settings/settings.h"
#include "shell/sysmenu.h"
#include "shell/winmain.h"

#define WEEKDAY_CHOICES 12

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

static void WriteAlarmKey(LPCSTR format, int index, int value) {
    char key[32];
    wsprintf(key, format, index + 1);
    WriteProfileNumber(key, value);
}

static void RingAndDisarm(int index) {
    RingAlarmNow(index);
    Settings.Alarm[index].AlarmEnable = 0;
    WriteAlarmKey("AlarmEnable%d", index, 0);
    SetAlarmCheckMark(MainWindow, IDM_ALARM1 + 16 * index, 0);
}

static void CheckEveryYearAlarm(int index, SHORT year, SHORT month, SHORT day, SHORT hour, SHORT minute) {
    AlarmEntry* alarm = &Settings.Alarm[index];
    if (alarm->AlarmEYear == year) return;
    if (alarm->AlarmMonth != month || alarm->AlarmDay != day || !IsAlarmTimeReached(alarm, hour, minute)) return;
    RingAlarmNow(index);
    alarm->AlarmEYear = year;
    WriteAlarmKey("AlarmEYear%d", index, year);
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
                RingAlarmNow(i);
        } else if (alarm->AlarmEveryYear == 1) {
            CheckEveryYearAlarm(i, year, month, day, hour, minute);
        } else {
            CheckOneTimeAlarm(i, year, month, day, hour, minute);
        }
    }
}
