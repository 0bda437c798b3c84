#include "alarm/snooze.h"

#include "app/profile.h"
#include "app/program.h"
#include "app/settings.h"
#include "res/resource.h"

// "YYYY-MM-DD HH:MM": fixed widths, so that texts compare as times do.
#define SNOOZE_TEXT_SIZE 20
#define SNOOZE_KEY_SIZE  20

// The minute each alarm is due again; empty while it is not put off.
static char SnoozeDue[ALARM_COUNT][SNOOZE_TEXT_SIZE];

static void MinuteText(LPSTR text, int year, int month, int day, int hour, int minute) {
    wsprintf(text, "%04d-%02d-%02d %02d:%02d", year, month, day, hour, minute);
}

static void SnoozeKey(LPSTR key, int index) { wsprintf(key, "AlarmSnooze%d", index + 1); }

// The number in `count` digits at `text`, or -1 where one is not a digit.
static int ReadDigits(LPCSTR text, int count) {
    int value = 0;
    for (int i = 0; i < count; i++) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Only a minute the clock itself could have written counts.
static BOOL IsMinuteText(LPCSTR text) {
    char again[SNOOZE_TEXT_SIZE];
    if (lstrlen(text) != 16) return FALSE;
    int year = ReadDigits(text, 4), month = ReadDigits(text + 5, 2), day = ReadDigits(text + 8, 2);
    int hour = ReadDigits(text + 11, 2), minute = ReadDigits(text + 14, 2);
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59)
        return FALSE;
    MinuteText(again, year, month, day, hour, minute);
    return lstrcmp(again, text) == 0;
}

static void StoreSnooze(int index, LPCSTR due) {
    char key[SNOOZE_KEY_SIZE];
    SnoozeKey(key, index);
    lstrcpy(SnoozeDue[index], due);
    WritePrivateProfileString(ProductCaption, key, due[0] ? due : NULL, SettingsFilePath);
}

void LoadSnoozes(void) {
    char key[SNOOZE_KEY_SIZE];
    for (int i = 0; i < ALARM_COUNT; i++) {
        SnoozeKey(key, i);
        GetPrivateProfileString(ProductCaption, key, "", SnoozeDue[i], SNOOZE_TEXT_SIZE, SettingsFilePath);
        if (!IsMinuteText(SnoozeDue[i])) SnoozeDue[i][0] = '\0';
    }
}

// The local minute so many minutes from now, across midnight, month ends
// and changes of summer time alike.
static void MinuteFromNow(LPSTR text, int minutes) {
    time_t due;
    time(&due);
    due += (time_t)minutes * 60;
    struct tm* local = localtime(&due);
    MinuteText(text, local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_hour, local->tm_min);
}

void SnoozeAlarm(SHORT index) {
    char due[SNOOZE_TEXT_SIZE];
    if (index < 0 || index >= ALARM_COUNT || Settings.SnoozeMinutes <= 0) return;
    MinuteFromNow(due, Settings.SnoozeMinutes);
    StoreSnooze(index, due);
}

void CancelSnooze(SHORT index) {
    if (SnoozeDue[index][0] != '\0') StoreSnooze(index, "");
}

void CheckSnoozes(SHORT year, SHORT month, SHORT day, SHORT hour, SHORT minute) {
    char now[SNOOZE_TEXT_SIZE];
    MinuteText(now, year, month, day, hour, minute);
    for (int i = 0; i < ALARM_COUNT; i++) {
        if (SnoozeDue[i][0] == '\0' || lstrcmp(SnoozeDue[i], now) > 0) continue;
        // Forgotten first: the ring may put it off again.
        StoreSnooze(i, "");
        SendMessage(MainWindow, WM_COMMAND, IDM_RINGALARM, (LPARAM)i);
    }
}
