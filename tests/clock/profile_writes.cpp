#include "profile_writes.h"

#include <mutex>

#include <windows.h>

namespace {

std::mutex& WritesLock() {
    static std::mutex lock;
    return lock;
}

std::vector<ProfileWrite>& Writes() {
    static std::vector<ProfileWrite> writes;
    return writes;
}

}  // namespace

std::vector<ProfileWrite> ProfileWrites() {
    std::lock_guard lock(WritesLock());
    return Writes();
}

// The linker's names for WritePrivateProfileString(LPCSTR, LPCSTR, LPCSTR, LPCSTR).
extern "C" BOOL __real__Z25WritePrivateProfileStringPKcS0_S0_S0_(LPCSTR, LPCSTR, LPCSTR, LPCSTR);

extern "C" BOOL __wrap__Z25WritePrivateProfileStringPKcS0_S0_S0_(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    const BOOL written = __real__Z25WritePrivateProfileStringPKcS0_S0_S0_(section, key, value, file);
    std::lock_guard lock(WritesLock());
    Writes().push_back(ProfileWrite{key != nullptr ? key : "", written != FALSE});
    return written;
}
