// Reaching the windows of the user's other programs through their
// listeners in the runtime directory. Needs nothing of USER, so that a
// command-line tool can use it as well as FindWindow and PostMessage do.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ipc/unix_socket.h"
#include "ipc/wire.h"
#include "win16/types.h"

namespace win16::ipc {

// A window of another program, as found.
struct RemoteWindow {
    std::string socket_path;
    SocketIdentity listener;  // the listener that was there when it was found
    std::string class_name;   // code page 932; empty: whatever class that listener serves
    uint16_t hwnd = 0;        // the handle over there; 0: its first window of the class
};

// The same window, however the case of its class name was spelt.
bool SameWindow(const RemoteWindow& a, const RemoteWindow& b);

enum class Delivery {
    kDone,
    kNoWindow,  // nobody serves that window (any more)
    kRefused,   // the message may not go to another program, or its program said no
    kNoAnswer,  // its program did not answer in time
};

struct Answer {
    Delivery delivery = Delivery::kNoAnswer;
    int64_t result = 0;
};

// How long SendMessage and ShowWindow wait for a busy program.
inline constexpr int kReplyTimeoutMs = 5000;

class WindowClient {
public:
    // `is_own` names this program's own listeners, which it never asks: a
    // question to itself could only be answered after the wait ends.
    explicit WindowClient(std::string directory, std::function<bool(const std::string&)> is_own = {});

    // A top-level window whose class matches (ASCII case ignored) and whose
    // title is `title` exactly; either may be absent. Without a title no
    // question is asked: a listener for the class answers for it even while
    // its program is busy.
    std::optional<RemoteWindow> Find(std::optional<std::string_view> class_name,
                                     std::optional<std::string_view> title) const;
    // Queued there without waiting for the program to take it.
    Delivery Post(const RemoteWindow& window, UINT message, WPARAM wparam, LPARAM lparam) const;
    Answer Send(const RemoteWindow& window, UINT message, WPARAM wparam, LPARAM lparam) const;
    Answer Show(const RemoteWindow& window, int command) const;
    // Whether its listener is still the one it was found at.
    bool Alive(const RemoteWindow& window) const;

    const std::string& Directory() const { return directory_; }

private:
    std::optional<RemoteWindow> Ask(const std::string& path, std::string_view class_name,
                                    std::optional<std::string_view> title) const;
    // A connection to the window's own listener, or none.
    std::optional<UniqueFd> Reach(const RemoteWindow& window, Delivery& failure) const;
    Answer Exchange(const RemoteWindow& window, const Request& request) const;

    std::string directory_;
    std::function<bool(const std::string&)> is_own_;
};

}  // namespace win16::ipc
