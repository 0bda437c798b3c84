// Start-up: the process-wide state that WinMain fills in.
#pragma once

#include <windows.h>

#define PRODUCT_CAPTION_SIZE 20
#define FULL_PATH_SIZE       4100    // the longest path the system gives, with room for a drive

extern HWND      MainWindow;
extern HINSTANCE hInst;
extern char      ProductCaption[PRODUCT_CAPTION_SIZE];
extern WORD      WaveDeviceCount;
extern WORD      MidiDeviceCount;
extern SHORT     SpeakAndQuit;
extern SHORT     NoStartupAbout;
extern SHORT     AboutCountdown;
extern HWND      AlarmNoticeWindow;
extern HICON     DragIcon;

void ParseCommandLine(LPCSTR cmdLine);
BOOL ProgramFilePath(LPSTR path, int size, LPCSTR name, LPCSTR ext);
void WindowsDirectoryFilePath(LPSTR path, LPCSTR name, LPCSTR ext);
