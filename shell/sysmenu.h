// The system menu of the icon, the clock's whole user interface.
#pragma once

#include <windows.h>

extern SHORT CommandBusy;

void BuildSystemMenu(HWND hwnd);
void SetAlarmCheckMark(HWND hwnd, int index, SHORT enable);
LRESULT SystemCommand(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void WindowCommand(HWND hwnd, WPARAM command, LPARAM lParam);
