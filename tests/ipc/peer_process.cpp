#include "peer_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace ipc_test {
namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> ChildEnvironment(const std::string& runtime_dir) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry = *e;
        if (entry.starts_with("XDG_RUNTIME_DIR=") || entry.starts_with("NOZOS_DISPLAY=") ||
            entry.starts_with("NOZOS_AUDIO=") || entry.starts_with("DISPLAY="))
            continue;
        env.emplace_back(entry);
    }
    env.push_back("XDG_RUNTIME_DIR=" + runtime_dir);
    env.push_back("NOZOS_DISPLAY=none");
    env.push_back("NOZOS_AUDIO=null");
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Starts `program` with its stdout (and stderr, when asked) on pipes.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const std::string& runtime_dir,
            int& out_fd, int* err_fd) {
    int out_pipe[2];
    int err_pipe[2] = {-1, -1};
    if (pipe2(out_pipe, O_CLOEXEC) != 0 || (err_fd && pipe2(err_pipe, O_CLOEXEC) != 0)) {
        throw std::runtime_error("pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    if (err_fd) posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = ChildEnvironment(runtime_dir);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, Pointers(argv).data(), Pointers(env).data());
    posix_spawn_file_actions_destroy(&actions);
    close(out_pipe[1]);
    if (err_fd) close(err_pipe[1]);
    if (error != 0) throw std::runtime_error("cannot start " + program + ": " + std::strerror(error));
    out_fd = out_pipe[0];
    if (err_fd) *err_fd = err_pipe[0];
    return pid;
}

std::optional<int> WaitForExit(pid_t pid, int timeout_ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (done < 0 || Clock::now() >= until) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

RuntimeDir::RuntimeDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/ipc-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    path_ = pattern;
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) previous_ = old;
    setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
}

RuntimeDir::~RuntimeDir() {
    if (previous_) {
        setenv("XDG_RUNTIME_DIR", previous_->c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::string& runtime_dir) {
    pid_ = Spawn(program, args, runtime_dir, out_fd_, nullptr);
}

ChildProcess::~ChildProcess() {
    if (!status_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (out_fd_ >= 0) close(out_fd_);
}

bool ChildProcess::FillBuffer(int timeout_ms) {
    pollfd entry{out_fd_, POLLIN, 0};
    if (poll(&entry, 1, timeout_ms) <= 0) return false;
    char chunk[1024];
    const ssize_t n = read(out_fd_, chunk, sizeof chunk);
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<size_t>(n));
    return true;
}

std::optional<std::string> ChildProcess::NextLine(int timeout_ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        const size_t newline = buffer_.find('\n');
        if (newline != std::string::npos) {
            std::string line = buffer_.substr(0, newline);
            buffer_.erase(0, newline + 1);
            lines_.push_back(line);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0 || !FillBuffer(static_cast<int>(left))) return std::nullopt;
    }
}

bool ChildProcess::WaitForLine(const std::string& line, int timeout_ms) {
    while (std::optional<std::string> next = NextLine(timeout_ms)) {
        if (*next == line) return true;
    }
    return false;
}

void ChildProcess::Signal(int signal_number) const { kill(pid_, signal_number); }

std::optional<int> ChildProcess::Wait(int timeout_ms) {
    status_ = WaitForExit(pid_, timeout_ms);
    if (status_) {
        while (NextLine(100)) {
        }
    }
    return status_;
}

Finished RunToEnd(const std::string& program, const std::vector<std::string>& args, const std::string& runtime_dir) {
    int out_fd = -1;
    int err_fd = -1;
    const pid_t pid = Spawn(program, args, runtime_dir, out_fd, &err_fd);
    Finished result;
    const auto until = Clock::now() + std::chrono::seconds(10);
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open_pipes = 2;
    while (open_pipes > 0 && Clock::now() < until) {
        if (poll(fds, 2, 100) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char chunk[4096];
            const ssize_t n = read(fds[i].fd, chunk, sizeof chunk);
            if (n > 0) {
                sinks[i]->append(chunk, static_cast<size_t>(n));
                continue;
            }
            close(fds[i].fd);
            fds[i].fd = -1;
            --open_pipes;
        }
    }
    for (const pollfd& entry : fds) {
        if (entry.fd >= 0) close(entry.fd);
    }
    const std::optional<int> status = WaitForExit(pid, 1000);
    if (!status) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return result;
    }
    result.exited = true;
    result.status = *status;
    return result;
}

}  // namespace ipc_test
