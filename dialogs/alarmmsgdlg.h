// The message that an alarm's notice shows.
#pragma once

#include <windows.h>

BOOL CALLBACK DLGALARMMSGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
