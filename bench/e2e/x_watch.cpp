#include "x_watch.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace e2e {
namespace {

// Windows come and go under the benchmark: a request about one that has
// gone is answered with an error, which is no reason to stop.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

uint64_t Fnv1a(const char* data, size_t size) {
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<unsigned char>(data[i])) * 1099511628211ull;
    return hash;
}

}  // namespace

double MsSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

Connection::Connection() : dpy_(XOpenDisplay(nullptr)) {
    if (dpy_ == nullptr) return;
    XSetErrorHandler(IgnoreError);
    XSelectInput(dpy_, Root(), SubstructureNotifyMask);
    XSync(dpy_, False);
}

Connection::~Connection() {
    if (dpy_ != nullptr) XCloseDisplay(dpy_);
}

bool Connection::NextEvent(XEvent& event, Clock::time_point deadline) {
    while (XPending(dpy_) == 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd fd{ConnectionNumber(dpy_), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(std::min<long long>(left, 100)));
    }
    XNextEvent(dpy_, &event);
    return true;
}

Window Connection::NextMapped(Clock::time_point deadline) {
    XEvent event;
    while (NextEvent(event, deadline))
        if (event.type == MapNotify) return event.xmap.window;
    return None;
}

bool Connection::WaitGone(Window window, Clock::time_point deadline) {
    XEvent event;
    while (NextEvent(event, deadline)) {
        if (event.type == UnmapNotify && event.xunmap.window == window) return true;
        if (event.type == DestroyNotify && event.xdestroywindow.window == window) return true;
    }
    return false;
}

long Connection::PidOf(Window window) const {
    Atom type;
    int format;
    unsigned long count, rest;
    unsigned char* data = nullptr;
    long pid = -1;
    const Atom pid_atom = XInternAtom(dpy_, "_NET_WM_PID", False);
    if (XGetWindowProperty(dpy_, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &rest, &data) ==
            Success &&
        data != nullptr && count == 1) {
        pid = *reinterpret_cast<long*>(data);
    }
    if (data != nullptr) XFree(data);
    return pid;
}

std::string Connection::ClassOf(Window window) const {
    XClassHint hint{};
    if (XGetClassHint(dpy_, window, &hint) == 0) return {};
    std::string result = hint.res_class != nullptr ? hint.res_class : "";
    if (hint.res_name != nullptr) XFree(hint.res_name);
    if (hint.res_class != nullptr) XFree(hint.res_class);
    return result;
}

void Connection::RequestClose(Window window) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy_, window, False, NoEventMask, &event);
    XFlush(dpy_);
}

std::optional<uint64_t> PictureOf(Display* dpy, Window window, int x, int y, int width, int height) {
    XImage* image = XGetImage(dpy, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                              ZPixmap);
    if (image == nullptr) return std::nullopt;
    const uint64_t hash = Fnv1a(image->data, static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(image->height));
    XDestroyImage(image);
    return hash;
}

double SettledAt(Display* dpy, Window window, Clock::time_point start, std::chrono::milliseconds quiet,
                 Clock::time_point deadline) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(dpy, window, &attributes) == 0) return -1;
    std::optional<uint64_t> shown;
    double since = -1;
    while (Clock::now() < deadline) {
        const std::optional<uint64_t> now = PictureOf(dpy, window, 0, 0, attributes.width, attributes.height);
        const double at = MsSince(start);
        if (now && now != shown) {
            shown = now;
            since = at;
        } else if (now && at - since >= static_cast<double>(quiet.count())) {
            return since;
        }
        usleep(200);
    }
    return -1;
}

Child::Child(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDOUT_FILENO);
        execvp(args[0], args.data());
        _exit(127);
    }
}

Child::~Child() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    Wait();
}

int Child::Wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    const pid_t done = waitpid(pid_, &status, 0);
    pid_ = -1;
    return done > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void PrintFigures(const char* label, std::vector<double> ms) {
    if (ms.empty()) {
        std::printf("%s: no runs\n", label);
        return;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%s: median %.1f ms (min %.1f, max %.1f over %zu runs)\n", label, ms[ms.size() / 2], ms.front(), ms.back(),
                ms.size());
}

}  // namespace e2e
