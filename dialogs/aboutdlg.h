// The About box: title and version beside the blinking face.
#pragma once

#include <windows.h>

// Ticks left before the box closes itself; 0 when it waits for 了解.
extern SHORT AboutCountdown;

BOOL CALLBACK DLGABOUTPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
