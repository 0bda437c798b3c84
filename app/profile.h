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
void SaveSettings(HWND hwndOwner);
void SetStartupDefaults(void);
BOOL WriteProfileNumber(LPCSTR key, int value);
// One alarm's key: `format` ends in %d, `index` counts from 0.
BOOL WriteAlarmNumber(LPCSTR format, int index, int value);
// An alarm's key that the settings record does not hold; a null `text`
// removes it.
BOOL WriteAlarmText(LPCSTR format, int index, LPCSTR text);
void ReadAlarmText(LPCSTR format, int index, LPSTR buffer, int size);
