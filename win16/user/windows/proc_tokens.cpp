#include "user/windows/proc_tokens.h"

#include <vector>

namespace win16::user {
namespace {

// Far above any address a program's code has when cast down to 32 bits in
// practice, and never a small value a program might pass by mistake.
constexpr uint32_t kTag = 0x7E000000u;
constexpr uint32_t kIndexMask = 0x00FFFFFFu;

std::vector<WNDPROC>& Procs() {
    static std::vector<WNDPROC> procs;
    return procs;
}

}  // namespace

LONG TokenForProc(WNDPROC proc) {
    if (proc == nullptr) return 0;
    std::vector<WNDPROC>& procs = Procs();
    size_t index = 0;
    while (index < procs.size() && procs[index] != proc) ++index;
    if (index == procs.size()) procs.push_back(proc);
    return static_cast<LONG>(kTag | static_cast<uint32_t>(index));
}

WNDPROC ProcForToken(LONG token) {
    const auto value = static_cast<uint32_t>(token);
    if ((value & ~kIndexMask) != kTag) return nullptr;
    const size_t index = value & kIndexMask;
    return index < Procs().size() ? Procs()[index] : nullptr;
}

WNDPROC ResolveProc(WNDPROC proc) {
    const auto address = reinterpret_cast<uintptr_t>(proc);
    if (address <= 0xFFFFFFFFu) {
        if (WNDPROC real = ProcForToken(static_cast<LONG>(static_cast<uint32_t>(address)))) return real;
    }
    return proc;
}

}  // namespace win16::user
