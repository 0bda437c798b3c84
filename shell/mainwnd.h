// The main window: its procedure.
#pragma once

#include <windows.h>

LRESULT CALLBACK NOZOWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
