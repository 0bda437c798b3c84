/*
 * Hands out even 16-bit handles in rotation, so a freed one comes round again only after the
 * others have been tried.
 */
#include "user/windows/handles.h"

namespace win16::user {

HANDLE HandleAllocator::Allocate() {
    // (0xFFF0 - 0x0200) / 2 + 1 = 32505 handles, one full round.
    constexpr unsigned kCount = (kLast - kFirst) / 2 + 1;
    for (unsigned tries = 0; tries < kCount; ++tries) {
        const HANDLE candidate = next_;
        next_ = candidate >= kLast ? kFirst : static_cast<HANDLE>(candidate + 2);
        if (live_.insert(candidate).second) return candidate;
    }
    return 0;
}

void HandleAllocator::Free(HANDLE handle) { live_.erase(handle); }

}  // namespace win16::user
