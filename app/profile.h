// The settings file nozos.ini: where it lies, reading and writing the record.
#pragma once

#include <windows.h>

#include "app/program.h"

#define SETTINGS_PATH_SIZE  FULL_PATH_SIZE    // beside the program however deep it lies

extern char SettingsFilePath[SETTINGS_PATH_SIZE];
// Where the icon last was, which a save stores when the position is kept.
extern SHORT LastIconX;
extern SHORT LastIconY;

void LocateSettingsFile(void);
void LoadSettings(HWND hwndOwner);
// The whole record: what a settings dialog's OK saves.
void SaveSettings(HWND hwndOwner);
// Only the fields this clock changed since the file last held them, so
// that another program's newer values stay.
void SaveSettingChanges(HWND hwndOwner);
// Takes the fields that another program changed in the file, except those
// this clock changed too; TRUE when any was taken.
BOOL TakeSettingsChangedInFile(void);
void SetStartupDefaults(void);
BOOL WriteProfileNumber(LPCSTR key, int value);
// One alarm's key: `format` ends in %d, `index` counts from 0.
BOOL WriteAlarmNumber(LPCSTR format, int index, int value);
// An alarm's key that the settings record does not hold; a null `text`
// removes it.
BOOL WriteAlarmText(LPCSTR format, int index, LPCSTR text);
void ReadAlarmText(LPCSTR format, int index, LPSTR buffer, int size);
