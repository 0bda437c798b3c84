// The settings file nozos.ini: where it lies, reading and writing the record.
#pragma once

#include <windows.h>

#include "shell/program.h"

#define SETTINGS_PATH_SIZE  FULL_PATH_SIZE    // beside the program however deep it lies

extern char SettingsFilePath[SETTINGS_PATH_SIZE];

void LocateSettingsFile(void);
void LoadSettings(HWND hwndOwner);
void SaveSettings(HWND hwndOwner);
BOOL WriteProfileNumber(LPCSTR key, int value);
