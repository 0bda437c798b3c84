#include "help/viewer_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

extern char** environ;

namespace win16::help {
namespace {

// The descriptors of a socket pair, closed unless handed on.
class SocketPair {
public:
    SocketPair() {
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds_) != 0) fds_[0] = fds_[1] = -1;
    }
    ~SocketPair() {
        for (int& fd : fds_)
            if (fd >= 0) close(fd);
    }
    SocketPair(const SocketPair&) = delete;
    SocketPair& operator=(const SocketPair&) = delete;

    bool Ok() const { return fds_[0] >= 0; }
    int Ours() const { return fds_[0]; }
    int Theirs() const { return fds_[1]; }
    int TakeOurs() {
        const int fd = fds_[0];
        fds_[0] = -1;
        return fd;
    }

private:
    int fds_[2] = {-1, -1};
};

class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t* Get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

// Through syscall(): the C library's own declaration is not usable from C++
// everywhere.
int OpenProcessDescriptor(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

// This program's environment, with the desktop's launch name of the viewer
// in place of any it was started with itself.
std::vector<std::string> ViewerEnvironment(const std::optional<std::string>& startup_id) {
    constexpr std::string_view kStartupId = "DESKTOP_STARTUP_ID=";
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::string_view(*variable).substr(0, kStartupId.size()) != kStartupId) variables.emplace_back(*variable);
    }
    if (startup_id) variables.push_back(std::string(kStartupId) + *startup_id);
    return variables;
}

}  // namespace

std::unique_ptr<ViewerProcess> ViewerProcess::Start(const std::string& viewer, const std::string& dos_help_file,
                                                    const std::optional<std::string>& startup_id) {
    if (access(viewer.c_str(), X_OK) != 0) return nullptr;
    SocketPair sockets;
    if (!sockets.Ok()) return nullptr;
    SpawnActions actions;
    // The viewer gets its end as standard input and none of this program's
    // other descriptors (the display connection, sockets, sound devices).
    posix_spawn_file_actions_adddup2(actions.Get(), sockets.Theirs(), STDIN_FILENO);
    posix_spawn_file_actions_addclosefrom_np(actions.Get(), STDERR_FILENO + 1);
    std::vector<char*> argv = {const_cast<char*>(viewer.c_str()), const_cast<char*>(dos_help_file.c_str()), nullptr};
    std::vector<std::string> variables = ViewerEnvironment(startup_id);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, viewer.c_str(), actions.Get(), nullptr, argv.data(), envp.data()) != 0) return nullptr;
    return std::unique_ptr<ViewerProcess>(new ViewerProcess(pid, sockets.TakeOurs()));
}

ViewerProcess::ViewerProcess(pid_t pid, int socket)
    : pid_(pid), socket_(socket), pid_fd_(OpenProcessDescriptor(pid)) {
    user::Events().Add(this);
}

// The viewer ends as soon as its end of the socket closes.
ViewerProcess::~ViewerProcess() {
    user::Events().Remove(this);
    close(socket_);
    Reap();
    if (pid_fd_ >= 0) close(pid_fd_);
}

void ViewerProcess::Reap() {
    for (int tries = 0; tries < 20 && Running(); ++tries) usleep(5000);
}

// The process descriptor is readable once the viewer has ended. The viewer
// sends nothing down its socket: what is readable there is the socket's end.
void ViewerProcess::Dispatch(short revents) {
    if (pid_fd_ < 0) {
        char ignored[64];
        const ssize_t n = recv(socket_, ignored, sizeof ignored, MSG_DONTWAIT);
        if (n > 0 || (n < 0 && (errno == EINTR || errno == EAGAIN))) return;
    }
    user::Events().Remove(this);
    Reap();
}

bool ViewerProcess::Send(std::string_view request) {
    std::string line(request);
    line.push_back('\n');
    size_t sent = 0;
    while (sent < line.size()) {
        const ssize_t n = send(socket_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool ViewerProcess::Running() {
    if (reaped_) return false;
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_ || (done < 0 && errno == ECHILD)) reaped_ = true;
    return !reaped_;
}

}  // namespace win16::help
