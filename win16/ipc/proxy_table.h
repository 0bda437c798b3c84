// The handles under which this program sees other programs' windows: taken
// from USER's own handle space, so that they never collide with a local
// window, and given back when the window is found gone.
#pragma once

#include <deque>
#include <optional>
#include <utility>

#include "ipc/window_client.h"
#include "win16/types.h"

namespace win16::ipc {

class ProxyTable {
public:
    // A program that looks up many windows reuses the oldest handles.
    static constexpr size_t kCapacity = 64;

    ProxyTable() = default;
    ~ProxyTable() { Clear(); }
    ProxyTable(const ProxyTable&) = delete;
    ProxyTable& operator=(const ProxyTable&) = delete;

    // The same window keeps the handle it was given; 0 when none is free.
    HWND HandleFor(const RemoteWindow& window);
    const RemoteWindow* Find(HWND hwnd) const;
    void Forget(HWND hwnd);
    void Clear();

private:
    std::deque<std::pair<HWND, RemoteWindow>> entries_;  // oldest first
};

}  // namespace win16::ipc
