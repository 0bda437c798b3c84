// From exec to the program's first window on the screen: starts PROGRAM
// RUNS times, each time timing from just before exec to the MapNotify of
// a window that carries its _NET_WM_PID and to the first picture of it
// that then holds (its pixels drawn, which is what a user waits for), and
// prints the medians.
//   x11_map_wait RUNS PROGRAM [ARGUMENTS...]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "x_watch.h"

namespace {

long PidOf(Display* d, Window w, Atom pid_atom) {
    Atom type;
    int format;
    unsigned long count, rest;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(d, w, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &rest, &data) == Success &&
        data != nullptr && count == 1) {
        pid = *reinterpret_cast<long*>(data);
    }
    if (data != nullptr) XFree(data);
    return pid;
}

constexpr auto kQuiet = std::chrono::milliseconds(300);

// Milliseconds until the child maps a window, which is then `mapped`;
// negative after 10 s.
double WaitForMap(Display* d, pid_t child, Atom pid_atom, std::chrono::steady_clock::time_point start, Window& mapped) {
    const auto deadline = start + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(d) > 0) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && PidOf(d, e.xmap.window, pid_atom) == child) {
                mapped = e.xmap.window;
                return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            }
        }
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        poll(&fd, 1, 100);
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    const Atom pid_atom = XInternAtom(d, "_NET_WM_PID", False);
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);
    std::vector<double> times, drawn_times;
    for (int run = 0; run < std::atoi(argv[1]); ++run) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            // The program's own output is not the measurement's.
            freopen("/dev/null", "w", stdout);
            execvp(argv[2], argv + 2);
            _exit(127);
        }
        Window window = None;
        const double ms = WaitForMap(d, child, pid_atom, start, window);
        const double drawn = ms < 0 ? -1 : e2e::SettledAt(d, window, start, kQuiet, start + std::chrono::seconds(10));
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        if (ms < 0 || drawn < 0) {
            std::fprintf(stderr, "run %d: no window mapped and drawn\n", run);
            return 1;
        }
        times.push_back(ms);
        drawn_times.push_back(drawn);
        usleep(100000);
        XSync(d, True);
    }
    e2e::PrintFigures("exec to the first window mapped", times);
    e2e::PrintFigures("exec to the first window drawn", drawn_times);
    XCloseDisplay(d);
    return 0;
}
