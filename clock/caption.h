// The time in the icon's title.
#pragma once

#include <windows.h>

extern HWND  IconTitleWindow;
extern SHORT TitleShowsTime;    // 1 while the title shows the time, rewritten each minute

void UpdateCaption(HWND hwnd, SHORT hour, SHORT minute);
void UpdateCaptionNow(HWND hwnd);
void UpdateTitleWindow(HWND hwnd);
// EnumTaskWindows's callback: it looks for the icon title among the task's windows.
BOOL CALLBACK ENUMCHILDFUNC(HWND hwnd, LPARAM lParam);
