// A wait of the backend's own, served by the message loop: a window manager
// that is still starting drops what it is asked, so the backend asks again a
// moment later.
#pragma once

#include <chrono>
#include <functional>

#include "kernel/unique_fd.h"
#include "user/event_loop.h"

namespace win16::x11 {

class RetryTimer final : public user::EventSource {
public:
    explicit RetryTimer(std::function<void()> due);
    ~RetryTimer() override;
    RetryTimer(const RetryTimer&) = delete;
    RetryTimer& operator=(const RetryTimer&) = delete;

    // Calls `due` once, `delay` from now; the loop watches the timer only
    // while it is armed.
    void Arm(std::chrono::milliseconds delay);

    int Fd() const override { return fd_.Get(); }
    void Dispatch(short revents) override;

private:
    kernel::UniqueFd fd_;
    std::function<void()> due_;
    bool armed_ = false;
};

}  // namespace win16::x11
