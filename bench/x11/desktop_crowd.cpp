// A crowded desktop for the Task List's benchmark, and the floor to time
// it against.
//   x11_desktop_crowd publish N   plays an EWMH window manager whose client
//                                 list holds N titled windows (every other
//                                 one titled only by WM_NAME), prints
//                                 "ready" and stays until killed
//   x11_desktop_crowd read RUNS   the floor: reads the three properties a
//                                 task bar needs of every listed window as
//                                 a pipelined xcb client does (every request
//                                 sent before any reply is waited for),
//                                 RUNS times, and prints the median
#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

Atom Intern(Display* d, const char* name) { return XInternAtom(d, name, False); }

void SetWindows(Display* d, Window on, const char* property, const std::vector<long>& windows) {
    XChangeProperty(d, on, Intern(d, property), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(windows.data()), static_cast<int>(windows.size()));
}

int Publish(Display* d, int count) {
    const Window root = DefaultRootWindow(d);
    const long check = static_cast<long>(XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0));
    SetWindows(d, check, "_NET_SUPPORTING_WM_CHECK", {check});
    SetWindows(d, root, "_NET_SUPPORTING_WM_CHECK", {check});
    const Atom net_name = Intern(d, "_NET_WM_NAME"), utf8 = Intern(d, "UTF8_STRING");
    const Atom type = Intern(d, "_NET_WM_WINDOW_TYPE"), normal = Intern(d, "_NET_WM_WINDOW_TYPE_NORMAL");
    std::vector<long> clients;
    for (int i = 0; i < count; ++i) {
        const Window w = XCreateSimpleWindow(d, root, 0, 0, 10, 10, 0, 0, 0);
        const std::string title = "端末 " + std::to_string(i) + " - ~/src";
        if (i % 2 == 0) {
            XChangeProperty(d, w, net_name, utf8, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                            static_cast<int>(title.size()));
        } else {
            XStoreName(d, w, ("xterm " + std::to_string(i)).c_str());
        }
        const long kind = static_cast<long>(normal);
        XChangeProperty(d, w, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&kind), 1);
        clients.push_back(static_cast<long>(w));
    }
    SetWindows(d, root, "_NET_CLIENT_LIST", clients);
    XSync(d, False);
    std::printf("ready\n");
    std::fflush(stdout);
    pause();
    return 0;
}

std::vector<xcb_window_t> ClientList(xcb_connection_t* c, xcb_window_t root, xcb_atom_t list) {
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, list, XCB_ATOM_WINDOW, 0, 1 << 20), nullptr);
    std::vector<xcb_window_t> windows;
    if (reply != nullptr) {
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        windows.assign(ids, ids + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return windows;
}

// One whole read; the titles' bytes are summed so that nothing is skipped.
size_t ReadAll(xcb_connection_t* c, const std::vector<xcb_window_t>& windows, const xcb_atom_t (&properties)[3]) {
    std::vector<xcb_get_property_cookie_t> cookies;
    cookies.reserve(windows.size() * 3);
    for (xcb_window_t w : windows) {
        for (xcb_atom_t p : properties) cookies.push_back(xcb_get_property(c, 0, w, p, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16));
    }
    size_t bytes = 0;
    for (xcb_get_property_cookie_t cookie : cookies) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
        if (reply != nullptr) bytes += static_cast<size_t>(xcb_get_property_value_length(reply));
        std::free(reply);
    }
    return bytes;
}

int Read(Display* d, int runs) {
    xcb_connection_t* c = XGetXCBConnection(d);
    const auto root = static_cast<xcb_window_t>(DefaultRootWindow(d));
    const xcb_atom_t properties[3] = {static_cast<xcb_atom_t>(Intern(d, "_NET_WM_NAME")),
                                      static_cast<xcb_atom_t>(Intern(d, "_NET_WM_STATE")),
                                      static_cast<xcb_atom_t>(Intern(d, "_NET_WM_WINDOW_TYPE"))};
    std::vector<double> times;
    size_t windows = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<xcb_window_t> clients = ClientList(c, root, static_cast<xcb_atom_t>(Intern(d, "_NET_CLIENT_LIST")));
        if (ReadAll(c, clients, properties) == 0 && !clients.empty()) return 1;
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        windows = clients.size();
    }
    std::sort(times.begin(), times.end());
    std::printf("the floor, a pipelined xcb client reading %zu windows: median %.1f ms (min %.1f, max %.1f over %zu runs)\n",
                windows, times[times.size() / 2], times.front(), times.back(), times.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "publish") != 0 && std::strcmp(argv[1], "read") != 0)) {
        std::fprintf(stderr, "usage: %s publish N | read RUNS\n", argv[0]);
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    const int n = std::atoi(argv[2]);
    const int result = std::strcmp(argv[1], "publish") == 0 ? Publish(d, n) : Read(d, std::max(n, 1));
    XCloseDisplay(d);
    return result;
}
