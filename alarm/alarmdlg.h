// Setting up, changing or clearing one alarm.
#pragma once

#include <windows.h>

BOOL CALLBACK DLGALARMPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
