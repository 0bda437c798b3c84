// A help viewer that this program started: its process, and the socket
// that is its standard input, down which the requests go one line each.
// The viewer ends when the socket closes.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>

namespace win16::help {

class ViewerProcess {
public:
    // Runs `viewer` with the help file's DOS path as its command line;
    // nullptr when it cannot be started.
    static std::unique_ptr<ViewerProcess> Start(const std::string& viewer, const std::string& dos_help_file);
    ~ViewerProcess();
    ViewerProcess(const ViewerProcess&) = delete;
    ViewerProcess& operator=(const ViewerProcess&) = delete;

    // False when the viewer has gone.
    bool Send(std::string_view request);
    // False once the viewer has ended (it is then reaped).
    bool Running();
    pid_t Pid() const { return pid_; }

private:
    ViewerProcess(pid_t pid, int socket) : pid_(pid), socket_(socket) {}

    pid_t pid_;
    int socket_;
    bool reaped_ = false;
};

}  // namespace win16::help
