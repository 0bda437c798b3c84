// The state of the platform's own window classes (dialogs and controls),
// kept beside the window table. Each window carries the serial number of its
// state in its extra bytes, so that a state is never taken for another
// window that later gets the same handle (USER started afresh, a handle
// reused); such a stale state is dropped when it is next looked for.
//
// Like a Window*, a state pointer must not be held across a call into a
// window procedure: the procedure may destroy the window. Look it up again.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "win16/user.h"

namespace win16::user {

uint32_t NextStateSerial();

template <typename State>
class WindowStates {
public:
    // `serial_offset`: where in the window's extra bytes the serial lives.
    explicit WindowStates(int serial_offset) : offset_(serial_offset) {}

    State* Find(HWND hwnd) {
        const auto it = entries_.find(hwnd);
        if (it == entries_.end()) return nullptr;
        if (!IsWindow(hwnd) || static_cast<uint32_t>(GetWindowLong(hwnd, offset_)) != it->second.serial) {
            entries_.erase(it);
            return nullptr;
        }
        return it->second.state.get();
    }

    // A fresh state for the window; nullptr when its extra bytes cannot
    // hold the serial.
    State* Create(HWND hwnd) {
        entries_.erase(hwnd);
        const uint32_t serial = NextStateSerial();
        SetWindowLong(hwnd, offset_, static_cast<LONG>(serial));
        if (static_cast<uint32_t>(GetWindowLong(hwnd, offset_)) != serial) return nullptr;
        Entry& entry = entries_[hwnd];
        entry.serial = serial;
        entry.state = std::make_unique<State>();
        return entry.state.get();
    }

    void Destroy(HWND hwnd) { entries_.erase(hwnd); }

private:
    struct Entry {
        uint32_t serial = 0;
        std::unique_ptr<State> state;
    };

    int offset_;
    std::unordered_map<HWND, Entry> entries_;
};

}  // namespace win16::user
