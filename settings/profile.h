// The settings file nozos.ini: where it lies, reading and writing the record.
#pragma once

#include <windows.h>

#define SETTINGS_PATH_SIZE  90      // 79 bytes beside the program, 88 in the Windows directory

extern char SettingsFilePath[SETTINGS_PATH_SIZE];

void LocateSettingsFile(void);
void LoadSettings(HWND hwndOwner);
void SaveSettings(HWND hwndOwner);
BOOL WriteProfileNumber(LPCSTR key, int value);
