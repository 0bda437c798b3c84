// Handles of USER objects (windows and menus share one space, as they shared
// USER's heap): 16-bit, even, never 0, 1 or the HWND_ values, and not handed
// out again soon after being freed, so a stale handle stays invalid for long.
#pragma once

#include <unordered_set>

#include "win16/types.h"

namespace win16::user {

class HandleAllocator {
public:
    // 0 when every handle is in use.
    HANDLE Allocate();
    void Free(HANDLE handle);
    bool Live(HANDLE handle) const { return live_.contains(handle); }

private:
    static constexpr HANDLE kFirst = 0x0200;
    static constexpr HANDLE kLast = 0xFFF0;

    std::unordered_set<HANDLE> live_;
    HANDLE next_ = kFirst;
};

}  // namespace win16::user
