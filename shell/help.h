// Help: nozo.hlp beside the program, through the help engine.
#pragma once

#include <windows.h>

void ShowHelp(HWND owner, WORD command, DWORD data);
void QuitHelpIfOpen(void);
