// One reading of the local time, which every part of the clock takes.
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
// The local time of `now`, as SampleClock would have read it then.
void SampleClockAt(time_t now, ClockSample* sample);
