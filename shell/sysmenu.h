// The system menu of the icon, the clock's whole user interface.
#pragma once

#include <windows.h>

extern SHORT CommandBusy;
extern SHORT CurrentAlarm;

void BuildSystemMenu(HWND hwnd);
void SetAlarmCheckMark(HWND hwnd, UINT command, SHORT enable);
