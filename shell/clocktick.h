// The clock tick: twice a second, what a new second and a new minute bring.
#pragma once

#include <windows.h>

void ClockTick(HWND hwnd);
