// A help viewer that this program started: its process, and the socket
// that is its standard input, down which the requests go one line each.
// The viewer ends when the socket closes; when it ends by itself, the
// message loop hears of it (from a process descriptor, or where there is
// none from the socket's end) and reaps it at once.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "user/event_loop.h"

namespace win16::help {

class ViewerProcess final : public user::EventSource {
public:
    // Runs `viewer` with the help file's DOS path as its command line and
    // `startup_id` as its DESKTOP_STARTUP_ID (the desktop's name for a
    // program the user started, with the time of the user's action);
    // nullptr when it cannot be started.
    static std::unique_ptr<ViewerProcess> Start(const std::string& viewer, const std::string& dos_help_file,
                                                const std::optional<std::string>& startup_id);
    ~ViewerProcess() override;
    ViewerProcess(const ViewerProcess&) = delete;
    ViewerProcess& operator=(const ViewerProcess&) = delete;

    // False when the viewer has gone.
    bool Send(std::string_view request);
    // False once the viewer has ended (it is then reaped).
    bool Running();
    pid_t Pid() const { return pid_; }

    int Fd() const override { return pid_fd_ >= 0 ? pid_fd_ : socket_; }
    void Dispatch(short revents) override;

private:
    ViewerProcess(pid_t pid, int socket);
    // Waits a moment for an ending viewer, so that it leaves no zombie.
    void Reap();

    pid_t pid_;
    int socket_;
    int pid_fd_;  // readable once the viewer has ended; -1 where the system has none
    bool reaped_ = false;
};

}  // namespace win16::help
