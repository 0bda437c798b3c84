// The sound file browser.
#pragma once

#include <windows.h>

BOOL BrowseForFile(HINSTANCE instance, HWND owner, LPCSTR startPattern, LPCSTR defaultExtension, WORD attributes,
                   LPSTR directory, LPSTR name);
BOOL BrowseWaveFile(HWND owner, LPSTR path);
void ShowFileTitle(HWND hDlg, int id, LPCSTR path);
BOOL CALLBACK DLGFILESELECTPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
