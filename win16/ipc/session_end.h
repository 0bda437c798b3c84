// The end of the desktop session: SIGTERM, SIGHUP and SIGINT close the
// program as the task list would, by posting WM_CLOSE to each of its
// top-level windows that has no owner, so that each closes in its own way
// (and saves what it keeps). The handler only writes to a pipe; the
// message loop reads it between messages, never in the middle of one.
// Once closing, further signals are ignored. The platform's main() watches
// them before it starts anything else, so that a signal that comes during
// start-up (or was pending, blocked, when the program was started) closes
// the program as soon as its loop runs.
#pragma once

#include <csignal>

#include "kernel/unique_fd.h"
#include "user/event_loop.h"

namespace win16::ipc {

using kernel::UniqueFd;

class SessionEndSignals final : public user::EventSource {
public:
    // Installs the handlers (one instance at a time), lets the signals
    // through if they were blocked, and joins the loop.
    SessionEndSignals();
    // Puts the previous handlers and blocking back.
    ~SessionEndSignals() override;
    SessionEndSignals(const SessionEndSignals&) = delete;
    SessionEndSignals& operator=(const SessionEndSignals&) = delete;

    int Fd() const override { return read_end_.Get(); }
    void Dispatch(short revents) override;

    bool Closing() const { return closing_; }

private:
    static constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

    UniqueFd read_end_;
    UniqueFd write_end_;
    struct sigaction previous_[std::size(kSignals)] {};
    sigset_t previous_mask_{};
    bool closing_ = false;
};

}  // namespace win16::ipc
