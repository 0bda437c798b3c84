// The other settings: where the time is shown, the icon, housekeeping.
#pragma once

#include <windows.h>

BOOL CALLBACK DLGCONFIGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
