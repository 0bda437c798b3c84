// What the whole program shares: its instance, its one window, its name and
// where its files lie. The clock's other headers may include this one; it
// includes none of theirs.
#pragma once

#include <windows.h>

#define PRODUCT_CAPTION_SIZE 20
#define FULL_PATH_SIZE       4100    // the longest path the system gives, with room for a drive

extern HINSTANCE hInst;
extern HWND      MainWindow;
extern char      ProductCaption[PRODUCT_CAPTION_SIZE];

BOOL ProgramFilePath(LPSTR path, int size, LPCSTR name, LPCSTR ext);
void WindowsDirectoryFilePath(LPSTR path, LPCSTR name, LPCSTR ext);
