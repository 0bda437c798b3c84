// The sound file browser.
#pragma once

#include <windows.h>

BOOL BrowseWaveFile(HWND owner, LPSTR path);
void ShowFileTitle(HWND hDlg, int id, LPCSTR path);
BOOL CALLBACK DLGFILESELECTPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
