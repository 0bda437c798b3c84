// A simulated week of the running clock on the virtual clock (every tick,
// the face animated, a chime every quarter hour, a daily alarm): the heap in
// use, the live GDI objects and the resident size after the first day and
// after the seventh. Nothing should grow.
#include <malloc.h>

#include <cstdio>
#include <fstream>

#include "../../tests/clock/clock_harness.h"
#include "gdi/object_count.h"

namespace {

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * 4;
}

void Report(const char* when) {
    std::printf("%-14s heap in use %8zu bytes   GDI objects %3d   resident %6ld KiB\n", when,
                static_cast<size_t>(mallinfo2().uordblks), win16::gdi::LiveObjects().Total(), ResidentKiB());
}

}  // namespace

int main() {
    constexpr uint64_t kDay = 24ull * 3600 * 1000;
    ClockHarness clock("2026-12-21 00:00:00");
    clock.WriteSettings(SettingsFile({"IntervalTime=15", "TimeSound=2", "AnimateIcon=1", "CaptionType=164",
                                      "AlarmEnable1=1", "AlarmHour1=7", "AlarmMin1=30", "AlarmSound1=121",
                                      "AlarmPopup1=312"}));
    clock.Start("-N");
    clock.RunFor(kDay);
    clock.Sound().Clear();
    Report("after 1 day");
    for (int day = 2; day <= 7; day++) {
        clock.RunFor(kDay);
        clock.Sound().Clear();  // the recording backend's own record, not the clock's
        char when[16];
        std::snprintf(when, sizeof when, "after %d days", day);
        Report(when);
    }
    clock.Close();
    return 0;
}
