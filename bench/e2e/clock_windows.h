// The clock's top-level windows as the X server knows them.
#pragma once

#include "x_watch.h"

namespace e2e {

// The class of the clock's window (its icon), also the name by which
// winmsg finds it; every dialog has the dialog class.
constexpr const char* kClockClass = "Nozo Clock･S";
constexpr const char* kDialogClass = "#32770";

// The next window of `pid` of that class to be mapped, or None.
inline Window NextWindowOf(Connection& x, long pid, const char* window_class, Clock::time_point deadline) {
    for (;;) {
        const Window mapped = x.NextMapped(deadline);
        if (mapped == None) return None;
        if (x.PidOf(mapped) == pid && x.ClassOf(mapped) == window_class) return mapped;
    }
}

}  // namespace e2e
