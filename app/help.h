// Help: nozo.hlp beside the program, through the help engine.
#pragma once

#include <windows.h>

extern SHORT HelpOpen;    // 1 while the help engine shows nozo.hlp

void ShowHelp(HWND owner, WORD command, DWORD data);
void QuitHelpIfOpen(void);
