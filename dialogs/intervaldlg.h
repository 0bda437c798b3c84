// The interval chime: how often, which sound, how the time is spoken.
#pragma once

#include <windows.h>

BOOL CALLBACK DLGINTERVALPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
