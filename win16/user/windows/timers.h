// Timers. A timer does not queue messages: when nothing else is waiting,
// the due timer that came due first is turned into one WM_TIMER. A timer
// that came due several times while the program was busy (a synchronous
// sound) gives one message, not a burst: its next time keeps its phase, the
// first multiple of its period after the moment it was served.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "win16/user.h"

namespace win16::user {

struct Timer {
    HWND hwnd = 0;
    UINT id = 0;
    UINT period_ms = 0;
    TIMERPROC proc = nullptr;
    uint64_t due_ms = 0;
};

class TimerTable {
public:
    // Starts or restarts the (hwnd, id) timer; a timer without a window gets
    // an id of its own, which is returned (0 when none is left).
    UINT Set(HWND hwnd, UINT id, UINT period_ms, TIMERPROC proc, uint64_t now_ms);
    bool Kill(HWND hwnd, UINT id);
    void KillAllOf(HWND hwnd);

    // The due timer that came due first among those `accepts` takes; with
    // `remove` it is served (its next time set).
    template <typename Accepts>
    std::optional<Timer> TakeDue(uint64_t now_ms, Accepts accepts, bool remove) {
        Timer* first = nullptr;
        for (Timer& t : timers_) {
            if (t.due_ms <= now_ms && accepts(t.hwnd) && (first == nullptr || t.due_ms < first->due_ms)) first = &t;
        }
        if (first == nullptr) return std::nullopt;
        const Timer found = *first;
        if (remove) first->due_ms += first->period_ms * ((now_ms - first->due_ms) / first->period_ms + 1);
        return found;
    }

    // The earliest time a timer that `accepts` takes comes due.
    template <typename Accepts>
    std::optional<uint64_t> NextDue(Accepts accepts) const {
        std::optional<uint64_t> next;
        for (const Timer& t : timers_) {
            if (accepts(t.hwnd) && (!next || t.due_ms < *next)) next = t.due_ms;
        }
        return next;
    }
    // Whether `proc` is the callback of a live timer: only then may a
    // WM_TIMER's lParam be called.
    bool HasCallback(HWND hwnd, UINT id, TIMERPROC proc) const;

private:
    Timer* Lookup(HWND hwnd, UINT id);

    std::vector<Timer> timers_;  // in the order they were set: the first set wins a tie
    UINT next_free_id_ = 1;
};

}  // namespace win16::user
