// What the clock's start-up and dialog benchmarks watch on the X server:
// top-level windows of a process being mapped and going, and their pixels
// settling into a frame. Times are milliseconds since a given start.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start);

// The display connection, listening to the root window's children.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    explicit operator bool() const { return dpy_ != nullptr; }
    Display* Dpy() const { return dpy_; }
    Window Root() const { return DefaultRootWindow(dpy_); }

    // The next top-level window mapped, or None at the deadline.
    Window NextMapped(Clock::time_point deadline);
    // Whether `window` was unmapped or destroyed before the deadline.
    bool WaitGone(Window window, Clock::time_point deadline);

    long PidOf(Window window) const;
    std::string ClassOf(Window window) const;
    // Asks the window to close as a window manager's close button would.
    void RequestClose(Window window) const;

private:
    bool NextEvent(XEvent& event, Clock::time_point deadline);
    Display* dpy_ = nullptr;
};

// A hash of the pixels of a rectangle of a window; none when the server
// cannot give them (the window is not viewable).
std::optional<uint64_t> PictureOf(Display* dpy, Window window, int x, int y, int width, int height);

// When the window first showed the picture that it then kept for `quiet`;
// negative when it did not settle before the deadline.
double SettledAt(Display* dpy, Window window, Clock::time_point start, std::chrono::milliseconds quiet,
                 Clock::time_point deadline);

// A child process running `argv`, its standard output discarded; ended
// (SIGTERM, then waited for) when this goes.
class Child {
public:
    explicit Child(const std::vector<std::string>& argv);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    pid_t Pid() const { return pid_; }
    int Wait();  // the exit status, or -1

private:
    pid_t pid_ = -1;
};

// "label: median M ms (min, max over N runs)".
void PrintFigures(const char* label, std::vector<double> ms);

}  // namespace e2e
