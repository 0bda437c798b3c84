#include "app/sampleclock.h"

void SampleClockAt(time_t now, ClockSample* sample) {
    struct tm* local = localtime(&now);
    sample->Year = (SHORT)(local->tm_year + 1900);
    sample->Month = (SHORT)(local->tm_mon + 1);
    sample->Day = (SHORT)local->tm_mday;
    sample->Hour = (SHORT)local->tm_hour;
    sample->Minute = (SHORT)local->tm_min;
    sample->Second = (SHORT)local->tm_sec;
}

void SampleClock(ClockSample* sample) {
    time_t now;
    time(&now);
    SampleClockAt(now, sample);
}
