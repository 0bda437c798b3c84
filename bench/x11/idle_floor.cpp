// The floor of an idle clock on X: a bare Xlib program that wakes as often
// as the clock does (every 500 ms) and at every other wake sends what a new
// second sends (the eyes, 16 x 6 pixels) and flushes, and does nothing else.
// What the clock costs above it is its own work between the wake-ups.
//   x11_idle_floor        (runs until it is killed)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSize = 36;
constexpr int kTickMs = 500;

int Run() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, kSize, kSize, 0, 0, 0);
    XMapWindow(display, window);
    const GC gc = XCreateGC(display, window, 0, nullptr);
    std::vector<char> pixels(kSize * kSize * 4);
    XImage* image = XCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap, 0,
                                 pixels.data(), kSize, kSize, 32, 0);
    pollfd events{ConnectionNumber(display), POLLIN, 0};
    auto next = std::chrono::steady_clock::now();
    for (unsigned tick = 0;; tick++) {
        next += std::chrono::milliseconds(kTickMs);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            poll(&events, 1, static_cast<int>(left.count()));
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
            }
        }
        if (tick % 2 == 1) continue;
        for (char& byte : pixels) byte = static_cast<char>(tick & 2 ? 0x40 : 0xC0);
        XPutImage(display, window, gc, image, 10, 10, 10, 10, 16, 6);
        XFlush(display);
    }
}

}  // namespace

int main() { return Run(); }
