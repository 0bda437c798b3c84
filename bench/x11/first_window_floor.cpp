// The floor of a program's first window on the screen: a bare Xlib program
// that opens the display, makes a window of the icon's size that names its
// process (_NET_WM_PID), maps it, puts a whole picture into it at once and
// flushes, then waits until it is killed. x11_map_wait times it beside the
// clock.
//   x11_first_window_floor
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kSize = 36;

}  // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, kSize, kSize, 0, 0, 0);
    const long pid = getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XMapWindow(display, window);
    const GC gc = XCreateGC(display, window, 0, nullptr);
    // A picture unlike the black background, so that its arrival shows.
    auto* pixels = static_cast<char*>(std::malloc(kSize * kSize * 4));
    for (int i = 0; i < kSize * kSize; ++i) std::memcpy(pixels + i * 4, i % 3 == 0 ? "\x40\xC0\xC0\x00" : "\xC0\xC0\xC0\x00", 4);
    XImage* image = XCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap, 0,
                                 pixels, kSize, kSize, 32, 0);
    XPutImage(display, window, gc, image, 0, 0, 0, 0, kSize, kSize);
    XFlush(display);
    pause();
    XDestroyImage(image);
    XCloseDisplay(display);
    return 0;
}
