// The sound file browser.
#pragma once

#include <windows.h>

#define BROWSE_DIRECTORY_SIZE 80

// What the browser starts in and gives back, set by its callers.
extern char BrowseDirectory[BROWSE_DIRECTORY_SIZE];
extern char BrowseExtension[8];
extern char BrowseFileName[80];

BOOL BrowseWaveFile(HWND owner, LPSTR path);
void ShowFileTitle(HWND hDlg, int id, LPCSTR path);
BOOL CALLBACK DLGFILESELECTPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
