// The level of the clock's own sounds.
#pragma once

#include <windows.h>

BOOL CALLBACK DLGVOLSETPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
