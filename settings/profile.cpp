// nozos.ini: one section named after the product, one key per field. The
// file stores IntervalTime as minutes and TimeSound as a sound code; every
// other enumerated field is stored as the id that it holds in memory.
#include "settings/profile.h"

#include "res/resource.h"
#include "settings/settings.h"
#include "shell/mainwnd.h"
#include "shell/program.h"

char SettingsFilePath[SETTINGS_PATH_SIZE];

// Radio-button id and its value in the file, for the two converted fields.
typedef struct tagCODEPAIR {
    SHORT Id;
    SHORT Code;
} CODEPAIR;

static const CODEPAIR IntervalCodes[] = {
    {IDC_INTERVAL_NONE, 0},   {IDC_INTERVAL_1MIN, 1},   {IDC_INTERVAL_5MIN, 5},   {IDC_INTERVAL_10MIN, 10},
    {IDC_INTERVAL_15MIN, 15}, {IDC_INTERVAL_20MIN, 20}, {IDC_INTERVAL_30MIN, 30}, {IDC_INTERVAL_60MIN, 60},
};

static const CODEPAIR SoundCodes[] = {
    {IDC_SOUND_VOICE, 3},    {IDC_SOUND_WALLCLOCK, 1}, {IDC_SOUND_KINKON, 2},   {IDC_SOUND_WAVEFILE, 5},
    {IDC_SOUND_MISSING4, 4}, {IDC_SOUND_PIPIPI, 6},    {IDC_SOUND_MISSING7, 7},
};

#define CODE_COUNT(table) (sizeof(table) / sizeof((table)[0]))

static SHORT IdToCode(const CODEPAIR* table, UINT count, SHORT id) {
    for (UINT i = 0; i < count; i++)
        if (table[i].Id == id) return table[i].Code;
    return -1;
}

// A code that the table does not know reads as the fallback id.
static SHORT CodeToId(const CODEPAIR* table, UINT count, SHORT code, SHORT fallback) {
    for (UINT i = 0; i < count; i++)
        if (table[i].Code == code) return table[i].Id;
    return fallback;
}

void LocateSettingsFile(void) {
    if (!ProgramFilePath(SettingsFilePath, sizeof(SettingsFilePath), "nozos", ".ini"))
        WindowsDirectoryFilePath(SettingsFilePath, "nozos", ".ini");
}

static SHORT ReadNumber(LPCSTR key, int defaultValue) {
    return (SHORT)GetPrivateProfileInt(ProductCaption, key, defaultValue, SettingsFilePath);
}

// A text longer than its field (a hand-edited file) is cut on load. The
// file keeps the user's longer value until the field is changed: a save of
// the cut text would leave a path to a file that does not exist.
typedef struct tagCUTTEXT {
    char Key[32];
    char Value[ALARM_MESSAGE_SIZE];
} CUTTEXT;

static CUTTEXT CutTexts[1 + 2 * ALARM_COUNT];
static int CutTextCount;

static int FindCutText(LPCSTR key) {
    for (int i = 0; i < CutTextCount; i++)
        if (lstrcmp(CutTexts[i].Key, key) == 0) return i;
    return -1;
}

static void RememberCutText(LPCSTR key, LPCSTR value) {
    int i = FindCutText(key);
    if (i < 0) {
        if (CutTextCount == (int)(sizeof(CutTexts) / sizeof(CutTexts[0]))) return;
        i = CutTextCount++;
    }
    lstrcpyn(CutTexts[i].Key, key, sizeof(CutTexts[i].Key));
    lstrcpyn(CutTexts[i].Value, value, sizeof(CutTexts[i].Value));
}

static void ForgetCutText(int i) { CutTexts[i] = CutTexts[--CutTextCount]; }

static void ReadText(LPCSTR key, LPSTR buffer, int size) {
    char longer[ALARM_MESSAGE_SIZE + 1];
    GetPrivateProfileString(ProductCaption, key, "", buffer, size, SettingsFilePath);
    if (GetPrivateProfileString(ProductCaption, key, "", longer, size + 1, SettingsFilePath) > lstrlen(buffer))
        RememberCutText(key, buffer);
}

static void AlarmKey(LPSTR key, LPCSTR format, int number) { wsprintf(key, format, number); }

static void LoadAlarm(int index) {
    AlarmEntry* alarm = &Settings.Alarm[index];
    int n = index + 1;
    char key[32];

    AlarmKey(key, "AlarmEnable%d", n);            alarm->AlarmEnable = ReadNumber(key, 0);
    AlarmKey(key, "AlarmSound%d", n);             alarm->AlarmSound = ReadNumber(key, IDC_ALARMSOUND_BEEP);
    AlarmKey(key, "AlarmPopup%d", n);             alarm->AlarmPopup = ReadNumber(key, IDC_POPUP_WINDOW);
    AlarmKey(key, "AlarmMsgString%d", n);         ReadText(key, alarm->AlarmMsgString, ALARM_MESSAGE_SIZE);
    if (alarm->AlarmPopup == IDC_POPUP_MESSAGE && alarm->AlarmMsgString[0] == '\0')
        alarm->AlarmPopup = IDC_POPUP_WINDOW;
    AlarmKey(key, "AlarmHour%d", n);              alarm->AlarmHour = ReadNumber(key, 0);
    AlarmKey(key, "AlarmMin%d", n);               alarm->AlarmMin = ReadNumber(key, 0);
    AlarmKey(key, "AlarmLoop%d", n);              alarm->AlarmLoop = ReadNumber(key, 0);
    AlarmKey(key, "AlarmWaveFileN%d", n);         ReadText(key, alarm->AlarmWaveFileN, WAVE_PATH_SIZE);
    AlarmKey(key, "AlarmWindowAutoDestroy%d", n); alarm->AlarmWindowAutoDestroy = ReadNumber(key, 0);
    AlarmKey(key, "AlarmDayOrWeek%d", n);         alarm->AlarmDayOrWeek = ReadNumber(key, IDC_ALARM_WEEKDAY);
    AlarmKey(key, "AlarmWeek%d", n);              alarm->AlarmWeek = ReadNumber(key, 0);
    AlarmKey(key, "AlarmEveryYear%d", n);         alarm->AlarmEveryYear = ReadNumber(key, 0);
    AlarmKey(key, "AlarmYear%d", n);              alarm->AlarmYear = ReadNumber(key, -1);
    AlarmKey(key, "AlarmMonth%d", n);             alarm->AlarmMonth = ReadNumber(key, -1);
    AlarmKey(key, "AlarmDay%d", n);               alarm->AlarmDay = ReadNumber(key, -1);
    AlarmKey(key, "AlarmEYear%d", n);             alarm->AlarmEYear = ReadNumber(key, 0);
}

// The general keys, which a first start does not read.
static const char* const GeneralKeys[] = {
    "IntervalTime", "PreChime", "NEndingOfWord", "HourZero", "Hour24", "TalkAmPm",
    "TimeSound", "NTimeWaveFile", "AnimateIcon", "CaptionType", "ZeroHto12H", "GarbageCollection",
    "BringIconToTop", "TalkStartUp", "CommCheck", "RestorePosition", "IconPosX", "IconPosY",
    "HideIcon", "CheckMIDI", "SetVolume", "WaveVolume", "EnableAllAlarm",
};

// A first start is one whose file holds none of the general keys: no file
// at all, or one with nothing but alarms in it. Every save writes them all,
// so a file from an earlier run is never taken for a first start.
static BOOL IsFirstStart(void) {
    char value[4];
    for (UINT i = 0; i < sizeof(GeneralKeys) / sizeof(GeneralKeys[0]); i++) {
        if (GetPrivateProfileString(ProductCaption, GeneralKeys[i], "\x01", value, sizeof(value),
                                    SettingsFilePath) != 1 || value[0] != '\x01')
            return FALSE;
    }
    return TRUE;
}

static void LoadGeneralSettings(void) {
    Settings.IntervalTime =
        CodeToId(IntervalCodes, CODE_COUNT(IntervalCodes), ReadNumber("IntervalTime", IDC_INTERVAL_NONE),
                 IDC_INTERVAL_NONE);
    ReadText("NTimeWaveFile", Settings.NTimeWaveFile, WAVE_PATH_SIZE);
    Settings.PreChime = ReadNumber("PreChime", 1);
    Settings.NEndingOfWord = ReadNumber("NEndingOfWord", 0);
    Settings.ZeroHto12H = ReadNumber("HourZero", 0);
    Settings.TalkAmPm = ReadNumber("TalkAmPm", 0);
    Settings.TimeSound =
        CodeToId(SoundCodes, CODE_COUNT(SoundCodes), ReadNumber("TimeSound", IDC_SOUND_VOICE), IDC_SOUND_VOICE);
    Settings.AnimateIcon = ReadNumber("AnimateIcon", 0);
    Settings.CaptionType = ReadNumber("CaptionType", IDC_CAPTION_TIMEPRODUCT);
    Settings.ZeroHto12H = ReadNumber("ZeroHto12H", 1);
    Settings.Hour24 = ReadNumber("Hour24", 0);
    Settings.GarbageCollection = (int8_t)(ReadNumber("GarbageCollection", 0) & 0xFF);
    Settings.BringIconToTop = ReadNumber("BringIconToTop", 0);
    Settings.TalkStartUp = ReadNumber("TalkStartUp", 0);
    Settings.CommCheck = ReadNumber("CommCheck", 0);
    Settings.RestorePosition = ReadNumber("RestorePosition", 0);
    Settings.IconPosX = ReadNumber("IconPosX", -100);
    Settings.IconPosY = ReadNumber("IconPosY", -100);
    Settings.HideIcon = ReadNumber("HideIcon", 0);
    Settings.CheckMIDI = ReadNumber("CheckMIDI", 0);
    Settings.SetVolume = ReadNumber("SetVolume", 0);
    Settings.EnableAllAlarm = ReadNumber("EnableAllAlarm", 1);
}

void LoadSettings(HWND hwndOwner) {
    CutTextCount = 0;
    for (int i = 0; i < ALARM_COUNT; i++) LoadAlarm(i);
    Settings.WaveVolume = ReadNumber("WaveVolume", 10);
    if (IsFirstStart()) {
        SaveSettings(hwndOwner);
        return;
    }
    LoadGeneralSettings();
}

BOOL WriteProfileNumber(LPCSTR key, int value) {
    char text[10];
    wsprintf(text, "%d", value);
    return WritePrivateProfileString(ProductCaption, key, text, SettingsFilePath);
}

static BOOL WriteProfileText(LPCSTR key, LPCSTR text) {
    int cut = FindCutText(key);
    BOOL written;
    if (cut >= 0 && lstrcmp(CutTexts[cut].Value, text) == 0) return TRUE;
    written = WritePrivateProfileString(ProductCaption, key, text, SettingsFilePath);
    if (written && cut >= 0) ForgetCutText(cut);
    return written;
}

static void ReportSaveFailure(HWND hwndOwner) {
    char text[100];
    char title[40];
    MessageBeep(0);
    LoadString(hInst, IDS_INIWRITEERROR, text, sizeof(text));
    MessageBox(hwndOwner, text, ProductCaption, MB_OK | MB_ICONSTOP);
    LoadString(hInst, IDS_INIPATHTITLE, title, sizeof(title));
    MessageBox(hwndOwner, SettingsFilePath, title, MB_OK);
}

// A position of -32 or less (the -100 of a window that never moved) is no
// position: the file keeps the one it had.
static BOOL IsIconPositionKnown(void) { return LastIconX >= -31 && LastIconY >= -31; }

static BOOL SaveGeneralSettings(void) {
    if (!WriteProfileNumber("IntervalTime", IdToCode(IntervalCodes, CODE_COUNT(IntervalCodes), Settings.IntervalTime)) ||
        !WriteProfileNumber("PreChime", Settings.PreChime) ||
        !WriteProfileNumber("NEndingOfWord", Settings.NEndingOfWord) ||
        !WriteProfileNumber("HourZero", Settings.ZeroHto12H) ||
        !WriteProfileNumber("Hour24", Settings.Hour24) ||
        !WriteProfileNumber("TalkAmPm", Settings.TalkAmPm) ||
        !WriteProfileNumber("TimeSound", IdToCode(SoundCodes, CODE_COUNT(SoundCodes), Settings.TimeSound)))
        return FALSE;
    WriteProfileText("NTimeWaveFile", Settings.NTimeWaveFile);  // unchecked, as it always was
    if (!WriteProfileNumber("AnimateIcon", Settings.AnimateIcon) ||
        !WriteProfileNumber("CaptionType", Settings.CaptionType) ||
        !WriteProfileNumber("ZeroHto12H", Settings.ZeroHto12H) ||
        !WriteProfileNumber("GarbageCollection", Settings.GarbageCollection) ||
        !WriteProfileNumber("BringIconToTop", Settings.BringIconToTop) ||
        !WriteProfileNumber("TalkStartUp", Settings.TalkStartUp) ||
        !WriteProfileNumber("CommCheck", Settings.CommCheck) ||
        !WriteProfileNumber("RestorePosition", Settings.RestorePosition))
        return FALSE;
    if (IsIconPositionKnown() &&
        (!WriteProfileNumber("IconPosX", LastIconX) || !WriteProfileNumber("IconPosY", LastIconY)))
        return FALSE;
    return WriteProfileNumber("HideIcon", Settings.HideIcon) &&
           WriteProfileNumber("CheckMIDI", Settings.CheckMIDI) &&
           WriteProfileNumber("SetVolume", Settings.SetVolume) &&
           WriteProfileNumber("WaveVolume", Settings.WaveVolume) &&
           WriteProfileNumber("EnableAllAlarm", Settings.EnableAllAlarm);
}

static BOOL WriteAlarmNumber(LPCSTR format, int n, int value) {
    char key[32];
    AlarmKey(key, format, n);
    return WriteProfileNumber(key, value);
}

static BOOL WriteAlarmText(LPCSTR format, int n, LPCSTR text) {
    char key[32];
    AlarmKey(key, format, n);
    return WriteProfileText(key, text);
}

static BOOL SaveAlarm(int index) {
    const AlarmEntry* alarm = &Settings.Alarm[index];
    int n = index + 1;

    if (!WriteAlarmNumber("AlarmEnable%d", n, alarm->AlarmEnable) ||
        !WriteAlarmNumber("AlarmSound%d", n, alarm->AlarmSound) ||
        !WriteAlarmNumber("AlarmPopup%d", n, alarm->AlarmPopup) ||
        !WriteAlarmText("AlarmMsgString%d", n, alarm->AlarmMsgString) ||
        !WriteAlarmNumber("AlarmHour%d", n, alarm->AlarmHour) ||
        !WriteAlarmNumber("AlarmMin%d", n, alarm->AlarmMin) ||
        !WriteAlarmNumber("AlarmLoop%d", n, alarm->AlarmLoop) ||
        !WriteAlarmText("AlarmWaveFileN%d", n, alarm->AlarmWaveFileN) ||
        !WriteAlarmNumber("AlarmWindowAutoDestroy%d", n, alarm->AlarmWindowAutoDestroy) ||
        !WriteAlarmNumber("AlarmDayOrWeek%d", n, alarm->AlarmDayOrWeek) ||
        !WriteAlarmNumber("AlarmWeek%d", n, alarm->AlarmWeek) ||
        !WriteAlarmNumber("AlarmEveryYear%d", n, alarm->AlarmEveryYear) ||
        !WriteAlarmNumber("AlarmYear%d", n, alarm->AlarmYear) ||
        !WriteAlarmNumber("AlarmMonth%d", n, alarm->AlarmMonth) ||
        !WriteAlarmNumber("AlarmDay%d", n, alarm->AlarmDay))
        return FALSE;
    WriteAlarmNumber("AlarmEYear%d", n, alarm->AlarmEYear);  // unchecked, as it always was
    return TRUE;
}

void SaveSettings(HWND hwndOwner) {
    BOOL saved = SaveGeneralSettings();
    for (int i = 0; saved && i < ALARM_COUNT; i++) saved = SaveAlarm(i);
    if (!saved) ReportSaveFailure(hwndOwner);
}
