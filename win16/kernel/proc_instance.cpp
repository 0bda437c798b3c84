#include "kernel/proc_instance.h"

#include <map>

#include "win16/kernel.h"

namespace win16::kernel {
namespace {

struct Instances {
    std::map<FARPROC, size_t> live;  // procedure -> instances of it
    size_t unmatched_frees = 0;
};

Instances& Table() {
    static Instances table;
    return table;
}

}  // namespace

size_t LiveProcInstances() {
    size_t count = 0;
    for (const auto& [proc, n] : Table().live) count += n;
    return count;
}

size_t UnmatchedProcInstanceFrees() { return Table().unmatched_frees; }

void ResetProcInstances() { Table() = Instances{}; }

}  // namespace win16::kernel

// An instance is the procedure itself: there are no data segments to bind
// here. Only the count tells instances apart.
FARPROC MakeProcInstance(FARPROC lpProc, HINSTANCE hInst) {
    if (lpProc == nullptr) return nullptr;
    ++win16::kernel::Table().live[lpProc];
    return lpProc;
}

void FreeProcInstance(FARPROC lpProc) {
    auto& table = win16::kernel::Table();
    const auto it = table.live.find(lpProc);
    if (it == table.live.end()) {
        ++table.unmatched_frees;
        return;
    }
    if (--it->second == 0) table.live.erase(it);
}
