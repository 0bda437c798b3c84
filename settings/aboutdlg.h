// The About box: title and version beside the blinking face.
#pragma once

#include <windows.h>

BOOL CALLBACK DLGABOUTPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
