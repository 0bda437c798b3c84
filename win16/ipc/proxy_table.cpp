#include "ipc/proxy_table.h"

#include <algorithm>

#include "user/windows/remote_windows.h"

namespace win16::ipc {

HWND ProxyTable::HandleFor(const RemoteWindow& window) {
    const auto known = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return SameWindow(e.second, window); });
    if (known != entries_.end()) return known->first;
    if (entries_.size() >= kCapacity) Forget(entries_.front().first);
    const HWND hwnd = user::ReserveHandle();
    if (hwnd != 0) entries_.emplace_back(hwnd, window);
    return hwnd;
}

const RemoteWindow* ProxyTable::Find(HWND hwnd) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == hwnd; });
    return it == entries_.end() ? nullptr : &it->second;
}

void ProxyTable::Forget(HWND hwnd) {
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == hwnd; });
    if (it == entries_.end()) return;
    user::ReleaseHandle(hwnd);
    entries_.erase(it);
}

void ProxyTable::Clear() {
    for (const auto& entry : entries_) user::ReleaseHandle(entry.first);
    entries_.clear();
}

}  // namespace win16::ipc
