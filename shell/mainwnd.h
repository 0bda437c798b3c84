// The main window: its procedure and the state it keeps for the others.
#pragma once

#include <windows.h>

#define BROWSE_DIRECTORY_SIZE 80

extern SHORT LastIconX;
extern SHORT LastIconY;
extern char  BrowseDirectory[BROWSE_DIRECTORY_SIZE];
extern char  BrowseExtension[8];
extern char  BrowseFileName[80];
extern HBRUSH DialogBackgroundBrush;
extern HBRUSH VolumeBackgroundBrush;

LRESULT CALLBACK NOZOWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
