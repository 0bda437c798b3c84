#include "ipc/session_end.h"

#include <fcntl.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <vector>

#include "user/windows/context.h"

namespace win16::ipc {
namespace {

std::atomic<int> g_wake_fd{-1};

void OnSignal(int signal_number) {
    const int saved_errno = errno;
    const char byte = static_cast<char>(signal_number);
    const int fd = g_wake_fd.load();
    if (fd >= 0) {
        // A full pipe already holds a wake-up; this one is not needed.
        const ssize_t written = write(fd, &byte, 1);
        static_cast<void>(written);
    }
    errno = saved_errno;
}

// True when a signal had come.
bool DrainPipe(int fd) {
    char buffer[64];
    bool any = false;
    while (read(fd, buffer, sizeof buffer) > 0) any = true;
    return any;
}

void CloseUnownedTopLevelWindows() {
    std::vector<HWND> targets;
    for (HWND hwnd : user::Ctx().windows.TopLevel()) {
        const user::Window* w = user::FindWindowObject(hwnd);
        if (w != nullptr && w->owner == 0 && !w->destroying) targets.push_back(hwnd);
    }
    // With no window to close, the loop is ended directly.
    if (targets.empty()) PostQuitMessage(0);
    for (HWND hwnd : targets) PostMessage(hwnd, WM_CLOSE, 0, 0);
}

}  // namespace

SessionEndSignals::SessionEndSignals() {
    int ends[2];
    // Without a pipe the signals keep their default effect: the program
    // still ends, only without saving.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    read_end_ = UniqueFd(ends[0]);
    write_end_ = UniqueFd(ends[1]);
    int expected = -1;
    if (!g_wake_fd.compare_exchange_strong(expected, write_end_.Get())) {
        throw std::logic_error("the session's end is watched already");
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigset_t watched;
    sigemptyset(&watched);
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        sigaction(kSignals[i], &action, &previous_[i]);
        sigaddset(&watched, kSignals[i]);
    }
    pthread_sigmask(SIG_UNBLOCK, &watched, &previous_mask_);
    user::Events().Add(this);
}

SessionEndSignals::~SessionEndSignals() {
    if (!read_end_.Valid()) return;
    user::Events().Remove(this);
    sigset_t reblocked;
    sigemptyset(&reblocked);
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        if (sigismember(&previous_mask_, kSignals[i]) == 1) sigaddset(&reblocked, kSignals[i]);
    }
    pthread_sigmask(SIG_BLOCK, &reblocked, nullptr);
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
    g_wake_fd.store(-1);
}

void SessionEndSignals::Dispatch(short) {
    if (!DrainPipe(read_end_.Get()) || closing_) return;
    closing_ = true;
    CloseUnownedTopLevelWindows();
}

}  // namespace win16::ipc
