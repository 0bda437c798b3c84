/*
 * Keeps timers in one vector, identified by window and id together. Lookup returns a pointer into
 * it, good only until the next append or erase.
 */
#include "user/windows/timers.h"

#include <algorithm>

namespace win16::user {

UINT TimerTable::Set(HWND hwnd, UINT id, UINT period_ms, TIMERPROC proc, uint64_t now_ms) {
    if (hwnd == 0) {
        // Windowless timers are told apart by ids of their own making.
        id = 0;
        // The counter runs from 1 to 0xFFFF and back to 1, passing over ids in use; 0 is never a
        // candidate because it reports failure.
        for (UINT tries = 0; tries < 0xFFFF && id == 0; ++tries) {
            const UINT candidate = next_free_id_;
            next_free_id_ = candidate >= 0xFFFF ? 1 : candidate + 1;
            if (Lookup(0, candidate) == nullptr) id = candidate;
        }
        if (id == 0) return 0;
    }
    // TakeDue divides by the period, so zero must not get in.
    const UINT period = std::max(period_ms, 1u);
    // Restarting in place keeps the timer's position, which settles ties between equal due times.
    if (Timer* existing = Lookup(hwnd, id)) {
        *existing = Timer{hwnd, id, period, proc, now_ms + period};
    } else {
        timers_.push_back(Timer{hwnd, id, period, proc, now_ms + period});
    }
    return id;
}

bool TimerTable::Kill(HWND hwnd, UINT id) {
    return std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }) > 0;
}

void TimerTable::KillAllOf(HWND hwnd) {
    std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd; });
}

bool TimerTable::HasCallback(HWND hwnd, UINT id, TIMERPROC proc) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.hwnd == hwnd && t.id == id && t.proc == proc; });
}

Timer* TimerTable::Lookup(HWND hwnd, UINT id) {
    const auto it = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    return it == timers_.end() ? nullptr : &*it;
}

}  // namespace win16::user
