// The task's queue of posted messages and its quit request.
#pragma once

#include <deque>
#include <optional>

#include "win16/user.h"

namespace win16::user {

// The window and message range that GetMessage and PeekMessage ask for.
struct MessageFilter {
    HWND hwnd = 0;  // 0: any window, and messages posted to none
    UINT first = 0;
    UINT last = 0;  // 0 and 0: every message

    bool AcceptsMessage(UINT message) const { return (first == 0 && last == 0) || (message >= first && message <= last); }
};

class MessageQueue {
public:
    // A runaway poster fills memory no further than this.
    static constexpr size_t kCapacity = 10000;

    bool Post(const MSG& message);
    // The oldest posted message that `accepts_window` and the filter let
    // through; removed when `remove`.
    template <typename AcceptsWindow>
    std::optional<MSG> TakePosted(const MessageFilter& filter, AcceptsWindow accepts_window, bool remove) {
        for (auto it = posted_.begin(); it != posted_.end(); ++it) {
            if (!filter.AcceptsMessage(it->message) || !accepts_window(it->hwnd)) continue;
            const MSG found = *it;
            if (remove) posted_.erase(it);
            return found;
        }
        return std::nullopt;
    }

    // PostQuitMessage: WM_QUIT comes once nothing posted is left.
    void RequestQuit(int exit_code) { quit_code_ = exit_code; }
    std::optional<int> QuitCode() const { return quit_code_; }
    void ClearQuit() { quit_code_.reset(); }

    // Drops what was posted to a window that is gone.
    void Purge(HWND hwnd);
    bool Empty() const { return posted_.empty() && !quit_code_; }

private:
    std::deque<MSG> posted_;
    std::optional<int> quit_code_;
};

}  // namespace win16::user
