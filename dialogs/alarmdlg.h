// Setting up, changing or clearing one alarm.
#pragma once

#include <windows.h>

// The alarm being set up, 0 to 4, chosen by the menu before the dialog
// opens; the alarm message dialog works on it too.
extern SHORT CurrentAlarm;

BOOL CALLBACK DLGALARMPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
