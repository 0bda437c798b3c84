// Start-up: what WinMain finds out before the window exists.
#pragma once

#include <windows.h>

extern SHORT SpeakAndQuit;
extern SHORT NoStartupAbout;

void ParseCommandLine(LPCSTR cmdLine);
