#include "backend/x11/x11_connection.h"

#include <X11/Xatom.h>
#include <X11/Xresource.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace win16::x11 {
namespace {

// A few errors are told on standard error, to say what went wrong; the
// count goes on beyond them.
constexpr long kErrorsShown = 5;

struct AtomName {
    ::Atom Atoms::*field;
    const char* name;
};

constexpr AtomName kAtomNames[] = {
    {&Atoms::wm_protocols, "WM_PROTOCOLS"},
    {&Atoms::wm_delete_window, "WM_DELETE_WINDOW"},
    {&Atoms::wm_take_focus, "WM_TAKE_FOCUS"},
    {&Atoms::wm_client_machine, "WM_CLIENT_MACHINE"},
    {&Atoms::utf8_string, "UTF8_STRING"},
    {&Atoms::compound_text, "COMPOUND_TEXT"},
    {&Atoms::net_wm_name, "_NET_WM_NAME"},
    {&Atoms::net_wm_icon_name, "_NET_WM_ICON_NAME"},
    {&Atoms::net_wm_pid, "_NET_WM_PID"},
    {&Atoms::net_wm_desktop, "_NET_WM_DESKTOP"},
    {&Atoms::net_wm_window_type, "_NET_WM_WINDOW_TYPE"},
    {&Atoms::type_normal, "_NET_WM_WINDOW_TYPE_NORMAL"},
    {&Atoms::type_dialog, "_NET_WM_WINDOW_TYPE_DIALOG"},
    {&Atoms::type_utility, "_NET_WM_WINDOW_TYPE_UTILITY"},
    {&Atoms::net_wm_state, "_NET_WM_STATE"},
    {&Atoms::state_skip_taskbar, "_NET_WM_STATE_SKIP_TASKBAR"},
    {&Atoms::state_skip_pager, "_NET_WM_STATE_SKIP_PAGER"},
    {&Atoms::state_sticky, "_NET_WM_STATE_STICKY"},
    {&Atoms::state_modal, "_NET_WM_STATE_MODAL"},
    {&Atoms::state_above, "_NET_WM_STATE_ABOVE"},
    {&Atoms::motif_wm_hints, "_MOTIF_WM_HINTS"},
    {&Atoms::net_workarea, "_NET_WORKAREA"},
    {&Atoms::net_wm_strut, "_NET_WM_STRUT"},
    {&Atoms::net_wm_strut_partial, "_NET_WM_STRUT_PARTIAL"},
    {&Atoms::net_active_window, "_NET_ACTIVE_WINDOW"},
    {&Atoms::net_current_desktop, "_NET_CURRENT_DESKTOP"},
    {&Atoms::net_wm_user_time, "_NET_WM_USER_TIME"},
    {&Atoms::net_supported, "_NET_SUPPORTED"},
    {&Atoms::net_supporting_wm_check, "_NET_SUPPORTING_WM_CHECK"},
    {&Atoms::net_wm_moveresize, "_NET_WM_MOVERESIZE"},
    {&Atoms::wm_state, "WM_STATE"},
};

// A property of CARDINALs on a window; empty when absent.
std::vector<long> Cardinals(Display* display, Window root, ::Atom property) {
    ::Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(display, root, property, 0, 1024, False, XA_CARDINAL, &type, &format, &count, &remaining,
                           &data) == Success &&
        type == XA_CARDINAL && format == 32) {
        const long* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + count);
    }
    if (data != nullptr) XFree(data);
    return values;
}

}  // namespace

std::unique_ptr<X11Connection> X11Connection::Open(const char* display_name) {
    Display* display = XOpenDisplay(display_name);
    if (display == nullptr) return nullptr;
    std::unique_ptr<X11Connection> connection(new X11Connection());
    connection->display_ = display;
    connection->screen_ = DefaultScreen(display);
    connection->root_ = RootWindow(display, connection->screen_);
    connection->visual_ = DefaultVisual(display, connection->screen_);
    connection->depth_ = DefaultDepth(display, connection->screen_);
    XSetErrorHandler(OnError);
    XSetIOErrorHandler(OnIoError);
    XSetIOErrorExitHandler(display, OnIoErrorExit, connection.get());
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) connection->host_name_ = host;
    connection->InternAtoms();
    connection->ProbeShm();
    return connection;
}

X11Connection::~X11Connection() {
    // A dead connection is closed too: Xlib only frees its memory then.
    if (display_ != nullptr) XCloseDisplay(display_);
}

void X11Connection::InternAtoms() {
    constexpr size_t count = std::size(kAtomNames);
    char* names[count];
    ::Atom values[count];
    for (size_t i = 0; i < count; ++i) names[i] = const_cast<char*>(kAtomNames[i].name);
    XInternAtoms(display_, names, static_cast<int>(count), False, values);
    for (size_t i = 0; i < count; ++i) atoms_.*(kAtomNames[i].field) = values[i];
}

// MIT-SHM works only where client and server share memory: a remote
// server has the extension but refuses the segment.
void X11Connection::ProbeShm() {
    if (std::getenv("NOZOS_NO_SHM") != nullptr || !XShmQueryExtension(display_)) return;
    XShmSegmentInfo info{};
    info.shmid = shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0600);
    if (info.shmid < 0) return;
    info.shmaddr = static_cast<char*>(shmat(info.shmid, nullptr, 0));
    shmctl(info.shmid, IPC_RMID, nullptr);
    if (info.shmaddr == reinterpret_cast<char*>(-1)) return;
    info.readOnly = False;
    bool attached = false;
    has_shm_ = Quietly([&] { attached = XShmAttach(display_, &info) != 0; }) && attached;
    if (attached) XShmDetach(display_, &info);
    XSync(display_, False);
    shmdt(info.shmaddr);
}

RECT X11Connection::WorkArea() {
    const RECT screen{0, 0, DisplayWidth(display_, screen_), DisplayHeight(display_, screen_)};
    if (dead_) return screen;
    const std::vector<long> areas = Cardinals(display_, root_, atoms_.net_workarea);
    const std::vector<long> current = Cardinals(display_, root_, atoms_.net_current_desktop);
    const size_t desktop = current.empty() ? 0 : static_cast<size_t>(current.front());
    RECT work = screen;
    if (areas.size() >= 4 * (desktop + 1)) {
        const long* a = &areas[4 * desktop];
        work = RECT{static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[0] + a[2]), static_cast<int>(a[1] + a[3])};
    } else {
        // A manager that keeps no work area (i3) still leaves its bar to
        // itself: the screen less what the docks reserve.
        work = LessStruts(screen);
    }
    const bool sane = work.left >= 0 && work.top >= 0 && work.right <= screen.right && work.bottom <= screen.bottom &&
                      work.right - work.left >= 320 && work.bottom - work.top >= 200;
    return sane ? work : screen;
}

// The edges a window reserves (_NET_WM_STRUT_PARTIAL, else _NET_WM_STRUT):
// left, right, top, bottom; none when it reserves nothing.
std::optional<std::array<long, 4>> X11Connection::StrutOf(Window window) const {
    for (::Atom property : {atoms_.net_wm_strut_partial, atoms_.net_wm_strut}) {
        const std::vector<long> strut = Cardinals(display_, window, property);
        if (strut.size() >= 4) return std::array<long, 4>{strut[0], strut[1], strut[2], strut[3]};
    }
    return std::nullopt;
}

// The top-level windows and, for a manager that frames its clients, the
// clients inside the frames: where docks are found.
RECT X11Connection::LessStruts(RECT screen) {
    RECT work = screen;
    const auto reserve = [&](const std::array<long, 4>& s) {
        work.left = std::max(work.left, screen.left + static_cast<int>(s[0]));
        work.right = std::min(work.right, screen.right - static_cast<int>(s[1]));
        work.top = std::max(work.top, screen.top + static_cast<int>(s[2]));
        work.bottom = std::min(work.bottom, screen.bottom - static_cast<int>(s[3]));
    };
    const auto children = [&](Window parent) {
        Window root = None, up = None, *list = nullptr;
        unsigned count = 0;
        std::vector<Window> found;
        if (XQueryTree(display_, parent, &root, &up, &list, &count) && list != nullptr) found.assign(list, list + count);
        if (list != nullptr) XFree(list);
        return found;
    };
    // A window may go while it is read.
    Quietly([&] {
        for (Window top : children(root_)) {
            if (const auto strut = StrutOf(top)) {
                reserve(*strut);
                continue;
            }
            for (Window client : children(top)) {
                if (const auto strut = StrutOf(client)) reserve(*strut);
            }
        }
    });
    return work;
}

int X11Connection::DesktopDpi() const {
    const char* resources = dead_ ? nullptr : XResourceManagerString(display_);
    if (resources == nullptr) return 0;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (database == nullptr) return 0;
    char* type = nullptr;
    XrmValue value{};
    int dpi = 0;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
        dpi = std::atoi(value.addr);
    }
    XrmDestroyDatabase(database);
    return dpi;
}

int X11Connection::OnError(Display* display, XErrorEvent* error) {
    if (quiet_ > 0) {
        ++quiet_errors_;
        return 0;
    }
    if (++errors_ <= kErrorsShown) {
        char text[160] = {};
        XGetErrorText(display, error->error_code, text, sizeof text);
        std::fprintf(stderr, "x11: %s (request %d.%d, resource 0x%lx)\n", text, error->request_code, error->minor_code,
                     error->resourceid);
    }
    return 0;
}

int X11Connection::OnIoError(Display*) { return 0; }

// Called by Xlib instead of exit(): the display is marked dead and every
// later Xlib call on it returns at once.
void X11Connection::OnIoErrorExit(Display*, void* self) { static_cast<X11Connection*>(self)->dead_ = true; }

}  // namespace win16::x11
