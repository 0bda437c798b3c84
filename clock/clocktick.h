// The clock tick and the reading of the local time.
#pragma once

#include <windows.h>

typedef struct tagClockSample {
    SHORT Year;
    SHORT Month;
    SHORT Day;
    SHORT Hour;
    SHORT Minute;
    SHORT Second;
} ClockSample;

void SampleClock(ClockSample* sample);
void ClockTick(HWND hwnd);
