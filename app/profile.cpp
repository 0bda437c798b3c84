// nozos.ini: one section named after the product, one key per field. The
// file stores IntervalTime as minutes and TimeSound as a sound code; every
// other enumerated field is stored as the id that it holds in memory.
#include "app/profile.h"

#include <stddef.h>
#include <string.h>

#include "app/program.h"
#include "app/settings.h"
#include "res/resource.h"

char SettingsFilePath[SETTINGS_PATH_SIZE];
SHORT LastIconX = -100;
SHORT LastIconY = -100;

// The record as this clock last read it from the file or wrote it there.
// A field of Settings that differs from it is this clock's own change; a
// field of the file that differs from it is another program's. Another
// clock of the same user shares the file, so a save of the changes writes
// only the former and the file's changes are taken in at each tick.
static SETTINGS FileSettings;
// The file had lost the clock's section when last looked at: the next save
// of the changes writes every key again.
static BOOL SectionLost;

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

// Read with room for two bytes more than the field holds: a value longer
// than the field then reads longer than it even when its next character
// is a double-byte one, which a read cuts whole.
static void ReadText(LPCSTR key, LPSTR buffer, int size) {
    char longer[ALARM_MESSAGE_SIZE + 2];
    int length = GetPrivateProfileString(ProductCaption, key, "", longer, size + 2, SettingsFilePath);
    int cut = FindCutText(key);
    lstrcpyn(buffer, longer, size);
    if (length > size - 1)
        RememberCutText(key, buffer);
    else if (cut >= 0)
        ForgetCutText(cut);
}

static void NoteNumberSaved(LPCSTR key, int value);

// The write alone: a save of the settings notes each field it wrote itself.
static BOOL WriteNumber(LPCSTR key, int value) {
    char text[10];
    wsprintf(text, "%d", value);
    return WritePrivateProfileString(ProductCaption, key, text, SettingsFilePath);
}

BOOL WriteProfileNumber(LPCSTR key, int value) {
    if (!WriteNumber(key, value)) return FALSE;
    NoteNumberSaved(key, value);
    return TRUE;
}

BOOL WriteAlarmNumber(LPCSTR format, int index, int value) {
    char key[32];
    wsprintf(key, format, index + 1);
    return WriteProfileNumber(key, value);
}

// A null `text` removes the key.
BOOL WriteAlarmText(LPCSTR format, int index, LPCSTR text) {
    char key[32];
    wsprintf(key, format, index + 1);
    return WritePrivateProfileString(ProductCaption, key, text, SettingsFilePath);
}

void ReadAlarmText(LPCSTR format, int index, LPSTR buffer, int size) {
    char key[32];
    wsprintf(key, format, index + 1);
    GetPrivateProfileString(ProductCaption, key, "", buffer, size, SettingsFilePath);
}

static BOOL WriteProfileText(LPCSTR key, LPCSTR text) {
    int cut = FindCutText(key);
    BOOL written;
    if (cut >= 0 && lstrcmp(CutTexts[cut].Value, text) == 0) return TRUE;
    written = WritePrivateProfileString(ProductCaption, key, text, SettingsFilePath);
    if (written && cut >= 0) ForgetCutText(cut);
    return written;
}

// How a field is kept in the file.
#define FIELD_NUMBER        0    // a SHORT, in decimal
#define FIELD_BYTE          1    // GarbageCollection's single byte
#define FIELD_TEXT          2    // a zero-terminated text as long as the field allows
#define FIELD_CODED         3    // a radio-button id, stored as its code
#define FIELD_ICON_POSITION 4    // read into the record, saved from where the icon last was

// What the file does with a field besides reading and writing it.
#define FIELD_UNCHECKED     0x01    // a failed write of it does not stop the save
#define FIELD_WRITE_ONLY    0x02    // written, never read: the older name of a key
#define FIELD_READ_ON_FIRST 0x04    // read even from a file with no general key

typedef struct tagPROFILEFIELD {
    LPCSTR Key;               // an alarm's key ends in %d: the alarm's number, 1 to 5
    BYTE   Kind;
    BYTE   Flags;
    WORD   Offset;            // of the field in the record that holds it
    WORD   Size;
    SHORT  Missing;           // the value where the file has no such key
    SHORT  Startup;           // the value before any file is read
    const CODEPAIR* Codes;    // FIELD_CODED: its ids and codes
    UINT   CodeCount;
    const SHORT* SavedFrom;   // FIELD_ICON_POSITION: the coordinate to save
} PROFILEFIELD;

#define GENERAL(field) offsetof(SETTINGS, field), sizeof(((SETTINGS*)0)->field)
#define ALARM(field)   offsetof(AlarmEntry, field), sizeof(((AlarmEntry*)0)->field)
#define CODED(table)   table, CODE_COUNT(table), NULL
#define PLAIN          NULL, 0, NULL

// The general keys, in the order a save writes them. The Startup column is
// what a first start keeps: a file with none of these keys is not read for
// them, WaveVolume apart.
static const PROFILEFIELD GeneralFields[] = {
    {"IntervalTime", FIELD_CODED, 0, GENERAL(IntervalTime), IDC_INTERVAL_NONE, IDC_INTERVAL_30MIN,
     CODED(IntervalCodes)},
    {"PreChime", FIELD_NUMBER, 0, GENERAL(PreChime), 1, 1, PLAIN},
    {"NEndingOfWord", FIELD_NUMBER, 0, GENERAL(NEndingOfWord), 0, 0, PLAIN},
    {"HourZero", FIELD_NUMBER, FIELD_WRITE_ONLY, GENERAL(ZeroHto12H), 0, 0, PLAIN},
    {"Hour24", FIELD_NUMBER, 0, GENERAL(Hour24), 0, 0, PLAIN},
    {"TalkAmPm", FIELD_NUMBER, 0, GENERAL(TalkAmPm), 0, 1, PLAIN},
    {"TimeSound", FIELD_CODED, 0, GENERAL(TimeSound), IDC_SOUND_VOICE, IDC_SOUND_VOICE, CODED(SoundCodes)},
    {"NTimeWaveFile", FIELD_TEXT, FIELD_UNCHECKED, GENERAL(NTimeWaveFile), 0, 0, PLAIN},
    {"AnimateIcon", FIELD_NUMBER, 0, GENERAL(AnimateIcon), 0, 1, PLAIN},
    {"CaptionType", FIELD_NUMBER, 0, GENERAL(CaptionType), IDC_CAPTION_TIMEPRODUCT, IDC_CAPTION_NONE, PLAIN},
    {"ZeroHto12H", FIELD_NUMBER, 0, GENERAL(ZeroHto12H), 1, 0, PLAIN},
    {"GarbageCollection", FIELD_BYTE, 0, GENERAL(GarbageCollection), 0, 0, PLAIN},
    {"BringIconToTop", FIELD_NUMBER, 0, GENERAL(BringIconToTop), 0, 0, PLAIN},
    {"TalkStartUp", FIELD_NUMBER, 0, GENERAL(TalkStartUp), 0, 0, PLAIN},
    {"CommCheck", FIELD_NUMBER, 0, GENERAL(CommCheck), 0, 0, PLAIN},
    {"RestorePosition", FIELD_NUMBER, 0, GENERAL(RestorePosition), 0, 0, PLAIN},
    {"IconPosX", FIELD_ICON_POSITION, 0, GENERAL(IconPosX), -100, 0, NULL, 0, &LastIconX},
    {"IconPosY", FIELD_ICON_POSITION, 0, GENERAL(IconPosY), -100, 0, NULL, 0, &LastIconY},
    {"HideIcon", FIELD_NUMBER, 0, GENERAL(HideIcon), 0, 0, PLAIN},
    {"CheckMIDI", FIELD_NUMBER, 0, GENERAL(CheckMIDI), 0, 0, PLAIN},
    {"SetVolume", FIELD_NUMBER, 0, GENERAL(SetVolume), 0, 0, PLAIN},
    {"WaveVolume", FIELD_NUMBER, FIELD_READ_ON_FIRST, GENERAL(WaveVolume), 10, 0, PLAIN},
    {"EnableAllAlarm", FIELD_NUMBER, 0, GENERAL(EnableAllAlarm), 1, 1, PLAIN},
    {"SnoozeMinutes", FIELD_NUMBER, 0, GENERAL(SnoozeMinutes), 5, 5, PLAIN},
};

// The keys of one alarm, in the order a save writes them; every load reads
// them all.
static const PROFILEFIELD AlarmFields[] = {
    {"AlarmEnable%d", FIELD_NUMBER, 0, ALARM(AlarmEnable), 0, 0, PLAIN},
    {"AlarmSound%d", FIELD_NUMBER, 0, ALARM(AlarmSound), IDC_ALARMSOUND_BEEP, 0, PLAIN},
    {"AlarmPopup%d", FIELD_NUMBER, 0, ALARM(AlarmPopup), IDC_POPUP_WINDOW, 0, PLAIN},
    {"AlarmMsgString%d", FIELD_TEXT, 0, ALARM(AlarmMsgString), 0, 0, PLAIN},
    {"AlarmHour%d", FIELD_NUMBER, 0, ALARM(AlarmHour), 0, 0, PLAIN},
    {"AlarmMin%d", FIELD_NUMBER, 0, ALARM(AlarmMin), 0, 0, PLAIN},
    {"AlarmLoop%d", FIELD_NUMBER, 0, ALARM(AlarmLoop), 0, 0, PLAIN},
    {"AlarmWaveFileN%d", FIELD_TEXT, 0, ALARM(AlarmWaveFileN), 0, 0, PLAIN},
    {"AlarmWindowAutoDestroy%d", FIELD_NUMBER, 0, ALARM(AlarmWindowAutoDestroy), 0, 0, PLAIN},
    {"AlarmDayOrWeek%d", FIELD_NUMBER, 0, ALARM(AlarmDayOrWeek), IDC_ALARM_WEEKDAY, 0, PLAIN},
    {"AlarmWeek%d", FIELD_NUMBER, 0, ALARM(AlarmWeek), 0, 0, PLAIN},
    {"AlarmEveryYear%d", FIELD_NUMBER, 0, ALARM(AlarmEveryYear), 0, 0, PLAIN},
    {"AlarmYear%d", FIELD_NUMBER, 0, ALARM(AlarmYear), -1, 0, PLAIN},
    {"AlarmMonth%d", FIELD_NUMBER, 0, ALARM(AlarmMonth), -1, 0, PLAIN},
    {"AlarmDay%d", FIELD_NUMBER, 0, ALARM(AlarmDay), -1, 0, PLAIN},
    {"AlarmEYear%d", FIELD_NUMBER, FIELD_UNCHECKED, ALARM(AlarmEYear), 0, 0, PLAIN},
};

#define FIELD_COUNT(table) (sizeof(table) / sizeof((table)[0]))

// `number` is the alarm's (1 to 5) for an alarm key, 0 for a general one.
static void FieldKey(LPSTR key, const PROFILEFIELD* field, int number) {
    if (number == 0)
        lstrcpy(key, field->Key);
    else
        wsprintf(key, field->Key, number);
}

// A key written on its own (the alarm check's, the hold of all alarms) is
// what the file holds for its field from then on.
// Every alarm key ends in its alarm's number, a single digit: only that
// alarm's keys can be the one saved (a save of all settings notes each of
// its numbers here).
static int AlarmNumberOf(LPCSTR key) {
    int length = lstrlen(key);
    int n = length > 0 ? key[length - 1] - '0' : 0;
    return n >= 1 && n <= ALARM_COUNT ? n : 0;
}

static void NoteNumberSaved(LPCSTR key, int value) {
    char name[32];
    for (UINT i = 0; i < FIELD_COUNT(GeneralFields); i++)
        if (GeneralFields[i].Kind == FIELD_NUMBER && lstrcmpi(GeneralFields[i].Key, key) == 0)
            *(SHORT*)((BYTE*)&FileSettings + GeneralFields[i].Offset) = (SHORT)value;
    int n = AlarmNumberOf(key);
    if (n == 0) return;
    for (UINT i = 0; i < FIELD_COUNT(AlarmFields); i++) {
        if (AlarmFields[i].Kind != FIELD_NUMBER) continue;
        FieldKey(name, &AlarmFields[i], n);
        if (lstrcmpi(name, key) == 0)
            *(SHORT*)((BYTE*)&FileSettings.Alarm[n - 1] + AlarmFields[i].Offset) = (SHORT)value;
    }
}

static void LoadField(BYTE* record, const PROFILEFIELD* field, int number) {
    char key[32];
    BYTE* place = record + field->Offset;
    FieldKey(key, field, number);
    switch (field->Kind) {
    case FIELD_TEXT:
        ReadText(key, (LPSTR)place, field->Size);
        break;
    case FIELD_BYTE:
        *(int8_t*)place = (int8_t)(ReadNumber(key, field->Missing) & 0xFF);
        break;
    case FIELD_CODED:
        *(SHORT*)place = CodeToId(field->Codes, field->CodeCount, ReadNumber(key, field->Missing), field->Missing);
        break;
    default:
        *(SHORT*)place = ReadNumber(key, field->Missing);
        break;
    }
}

// A position of -32 or less (the -100 of a window that never moved) is no
// position: the file keeps the one it had.
static BOOL IsIconPositionKnown(void) { return LastIconX >= -31 && LastIconY >= -31; }

// FALSE for a failed write that stops the save.
static BOOL SaveField(const BYTE* record, const PROFILEFIELD* field, int number) {
    char key[32];
    const BYTE* place = record + field->Offset;
    BOOL written;
    FieldKey(key, field, number);
    switch (field->Kind) {
    case FIELD_TEXT:
        written = WriteProfileText(key, (LPCSTR)place);
        break;
    case FIELD_BYTE:
        written = WriteNumber(key, *(const int8_t*)place);
        break;
    case FIELD_CODED:
        written = WriteNumber(key, IdToCode(field->Codes, field->CodeCount, *(const SHORT*)place));
        break;
    case FIELD_ICON_POSITION:
        written = !IsIconPositionKnown() || WriteNumber(key, *field->SavedFrom);
        break;
    default:
        written = WriteNumber(key, *(const SHORT*)place);
        break;
    }
    return written || (field->Flags & FIELD_UNCHECKED);
}

// A first start is one whose file holds none of the general keys: no file
// at all, or one with nothing but alarms in it. Every save writes them all,
// so a file from an earlier run is never taken for a first start.
static BOOL IsFirstStart(void) {
    char value[4];
    for (UINT i = 0; i < FIELD_COUNT(GeneralFields); i++) {
        if (GetPrivateProfileString(ProductCaption, GeneralFields[i].Key, "\x01", value, sizeof(value),
                                    SettingsFilePath) != 1 || value[0] != '\x01')
            return FALSE;
    }
    return TRUE;
}

void SetStartupDefaults(void) {
    for (UINT i = 0; i < FIELD_COUNT(GeneralFields); i++) {
        const PROFILEFIELD* field = &GeneralFields[i];
        BYTE* place = (BYTE*)&Settings + field->Offset;
        if (field->Flags & FIELD_WRITE_ONLY) continue;
        if (field->Kind == FIELD_TEXT)
            *(LPSTR)place = '\0';
        else if (field->Kind == FIELD_BYTE)
            *(int8_t*)place = (int8_t)field->Startup;
        else
            *(SHORT*)place = field->Startup;
    }
}

static void LoadAlarm(AlarmEntry* alarm, int index) {
    for (UINT i = 0; i < FIELD_COUNT(AlarmFields); i++) LoadField((BYTE*)alarm, &AlarmFields[i], index + 1);
    if (alarm->AlarmPopup == IDC_POPUP_MESSAGE && alarm->AlarmMsgString[0] == '\0')
        alarm->AlarmPopup = IDC_POPUP_WINDOW;
}

static void LoadGeneralSettings(SETTINGS* record, BOOL firstStart) {
    for (UINT i = 0; i < FIELD_COUNT(GeneralFields); i++) {
        const PROFILEFIELD* field = &GeneralFields[i];
        if (field->Flags & FIELD_WRITE_ONLY) continue;
        if (firstStart && !(field->Flags & FIELD_READ_ON_FIRST)) continue;
        LoadField((BYTE*)record, field, 0);
    }
}

void LoadSettings(HWND hwndOwner) {
    CutTextCount = 0;
    for (int i = 0; i < ALARM_COUNT; i++) LoadAlarm(&Settings.Alarm[i], i);
    BOOL firstStart = IsFirstStart();
    LoadGeneralSettings(&Settings, firstStart);
    FileSettings = Settings;
    SectionLost = FALSE;
    if (firstStart) SaveSettings(hwndOwner);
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

static BOOL IsSameField(const BYTE* one, const BYTE* other, const PROFILEFIELD* field) {
    if (field->Kind == FIELD_TEXT) return lstrcmp((LPCSTR)(one + field->Offset), (LPCSTR)(other + field->Offset)) == 0;
    return memcmp(one + field->Offset, other + field->Offset, field->Size) == 0;
}

static void CopyField(BYTE* to, const BYTE* from, const PROFILEFIELD* field) {
    memcpy(to + field->Offset, from + field->Offset, field->Size);
}

// Whether this clock changed the field since the file last held it. The
// icon position is saved from where the icon last was.
static BOOL IsChangedHere(const BYTE* record, const BYTE* file, const PROFILEFIELD* field) {
    if (field->Kind == FIELD_ICON_POSITION)
        return IsIconPositionKnown() && *field->SavedFrom != *(const SHORT*)(file + field->Offset);
    return !IsSameField(record, file, field);
}

static void NoteSaved(const BYTE* record, BYTE* file, const PROFILEFIELD* field) {
    if (field->Kind == FIELD_ICON_POSITION) {
        if (IsIconPositionKnown()) *(SHORT*)(file + field->Offset) = *field->SavedFrom;
        return;
    }
    CopyField(file, record, field);
}

static BOOL SaveRecord(const BYTE* record, BYTE* file, const PROFILEFIELD* fields, UINT count, int number,
                       BOOL changesOnly) {
    for (UINT i = 0; i < count; i++) {
        if (changesOnly && !IsChangedHere(record, file, &fields[i])) continue;
        if (!SaveField(record, &fields[i], number)) return FALSE;
        NoteSaved(record, file, &fields[i]);
    }
    return TRUE;
}

static void SaveRecords(HWND hwndOwner, BOOL changesOnly) {
    BOOL saved = SaveRecord((const BYTE*)&Settings, (BYTE*)&FileSettings, GeneralFields, FIELD_COUNT(GeneralFields),
                            0, changesOnly);
    for (int i = 0; saved && i < ALARM_COUNT; i++)
        saved = SaveRecord((const BYTE*)&Settings.Alarm[i], (BYTE*)&FileSettings.Alarm[i], AlarmFields,
                           FIELD_COUNT(AlarmFields), i + 1, changesOnly);
    if (saved) SectionLost = FALSE;
    if (!saved) ReportSaveFailure(hwndOwner);
}

void SaveSettings(HWND hwndOwner) { SaveRecords(hwndOwner, FALSE); }

// What the file changed meanwhile is taken first: a file that was removed
// since the last look gets every key again.
void SaveSettingChanges(HWND hwndOwner) {
    TakeSettingsChangedInFile();
    SaveRecords(hwndOwner, !SectionLost);
}

// Takes into `record` every field that the file changed since `file` was
// what it held, unless this clock changed it too: its own change stays and
// reaches the file with the next save. TRUE when `record` changed.
static BOOL TakeFileChanges(BYTE* record, BYTE* file, const BYTE* disk, const PROFILEFIELD* fields, UINT count) {
    BOOL taken = FALSE;
    for (UINT i = 0; i < count; i++) {
        const PROFILEFIELD* field = &fields[i];
        if ((field->Flags & FIELD_WRITE_ONLY) || IsSameField(disk, file, field)) continue;
        if (IsSameField(record, file, field)) {
            CopyField(record, disk, field);
            taken = TRUE;
        }
        CopyField(file, disk, field);
    }
    return taken;
}

// The section as one text, to tell in one read whether any of it changed.
#define SECTION_TEXT_SIZE 8192
static char SectionText[SECTION_TEXT_SIZE];
static int SectionTextLength = -1;

// TRUE when the section reads otherwise than at the last look, or is too
// long to tell (then every look reads it key by key).
static BOOL IsSectionChanged(void) {
    char text[SECTION_TEXT_SIZE];
    int length = GetPrivateProfileSection(ProductCaption, text, sizeof(text), SettingsFilePath);
    BOOL changed = length != SectionTextLength || length >= SECTION_TEXT_SIZE - 2 || memcmp(text, SectionText, length) != 0;
    memcpy(SectionText, text, length);
    SectionTextLength = length;
    return changed;
}

BOOL TakeSettingsChangedInFile(void) {
    SETTINGS disk;
    BOOL taken;
    if (!IsSectionChanged()) return FALSE;
    if (SectionTextLength == 0) {
        // Deleted, or emptied by hand: not a record of settings to take.
        SectionLost = TRUE;
        return FALSE;
    }
    disk = FileSettings;
    LoadGeneralSettings(&disk, FALSE);
    taken = TakeFileChanges((BYTE*)&Settings, (BYTE*)&FileSettings, (const BYTE*)&disk, GeneralFields,
                            FIELD_COUNT(GeneralFields));
    for (int i = 0; i < ALARM_COUNT; i++) {
        LoadAlarm(&disk.Alarm[i], i);
        taken = TakeFileChanges((BYTE*)&Settings.Alarm[i], (BYTE*)&FileSettings.Alarm[i],
                                (const BYTE*)&disk.Alarm[i], AlarmFields, FIELD_COUNT(AlarmFields)) || taken;
    }
    return taken;
}
