#include "backend/x11/desktop_windows.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "backend/x11/x11_presentation.h"
#include "kernel/cp932.h"

namespace win16::x11 {
namespace {

// More than any desktop holds; a longer property is read this far.
constexpr long kMaxLongs = 1 << 16;

// Activation requests say where they come from: 2 is a pager or task
// list acting for the user, which managers honour without second-guessing.
constexpr long kSourcePager = 2;

struct DesktopAtoms {
    ::Atom supporting_wm_check, client_list, type_dock, type_desktop;
};

DesktopAtoms InternDesktopAtoms(Display* display) {
    char* names[] = {const_cast<char*>("_NET_SUPPORTING_WM_CHECK"), const_cast<char*>("_NET_CLIENT_LIST"),
                     const_cast<char*>("_NET_WM_WINDOW_TYPE_DOCK"), const_cast<char*>("_NET_WM_WINDOW_TYPE_DESKTOP")};
    ::Atom values[std::size(names)] = {};
    XInternAtoms(display, names, static_cast<int>(std::size(names)), False, values);
    return DesktopAtoms{values[0], values[1], values[2], values[3]};
}

// One property of a window, read whole and freed with this object; empty
// when the window or the property is missing or of another type.
class Property {
public:
    Property(Display* display, Window window, ::Atom name, ::Atom type) {
        unsigned long remaining = 0;
        if (XGetWindowProperty(display, window, name, 0, kMaxLongs, False, type, &type_, &format_, &count_, &remaining,
                               &data_) != Success) {
            data_ = nullptr;
        }
        present_ = data_ != nullptr && (type == AnyPropertyType || type_ == type);
        if (!present_) count_ = 0;
    }
    ~Property() {
        if (data_ != nullptr) XFree(data_);
    }
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    // Format 32 comes back as C longs, whatever their width.
    std::vector<unsigned long> Longs() const {
        if (format_ != 32) return {};
        const auto* longs = reinterpret_cast<const unsigned long*>(data_);
        return std::vector<unsigned long>(longs, longs + count_);
    }
    std::string Bytes() const {
        if (format_ != 8) return {};
        return std::string(reinterpret_cast<const char*>(data_), count_);
    }
    bool Present() const { return present_; }
    bool Contains(unsigned long value) const {
        const std::vector<unsigned long> longs = Longs();
        return std::find(longs.begin(), longs.end(), value) != longs.end();
    }

private:
    ::Atom type_ = None;
    int format_ = 0;
    unsigned long count_ = 0;
    unsigned char* data_ = nullptr;
    bool present_ = false;
};

// A manager that runs names a window of its own on the root, which names
// itself back; a name left behind by one that has gone does not.
bool ManagerRuns(X11Connection& x, const DesktopAtoms& atoms) {
    const std::vector<unsigned long> named = Property(x.Dpy(), x.Root(), atoms.supporting_wm_check, XA_WINDOW).Longs();
    if (named.size() != 1) return false;
    bool confirmed = false;
    x.Quietly([&] {
        const std::vector<unsigned long> own = Property(x.Dpy(), named[0], atoms.supporting_wm_check, XA_WINDOW).Longs();
        confirmed = own.size() == 1 && own[0] == named[0];
    });
    return confirmed;
}

size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Characters that code page 932 cannot spell become '?', so that the rest
// of a title still shows.
std::string TitleInCp932(std::string_view utf8) {
    if (std::optional<std::string> whole = cp932::FromUtf8(utf8)) return *whole;
    std::string title;
    for (size_t at = 0; at < utf8.size();) {
        size_t length = std::min(SequenceLength(static_cast<unsigned char>(utf8[at])), utf8.size() - at);
        const std::optional<std::string> piece = cp932::FromUtf8(utf8.substr(at, length));
        title += piece ? *piece : "?";
        at += length;
    }
    return title;
}

// WM_NAME in whatever encoding its type says (Latin-1, compound text),
// as UTF-8.
std::string LegacyTitle(Display* display, Window window) {
    XTextProperty name{};
    if (!XGetWMName(display, window, &name) || name.value == nullptr) return {};
    std::string utf8;
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(display, &name, &list, &count) >= Success && list != nullptr) {
        for (int i = 0; i < count; ++i) utf8 += list[i];
        XFreeStringList(list);
    }
    XFree(name.value);
    return utf8;
}

std::string TitleOf(X11Connection& x, Window window) {
    const std::string net_name = Property(x.Dpy(), window, x.AtomTable().net_wm_name, x.AtomTable().utf8_string).Bytes();
    return TitleInCp932(!net_name.empty() ? net_name : LegacyTitle(x.Dpy(), window));
}

// What a task bar leaves out: windows that ask to be left out, panels and
// the desktop itself, and windows without a title to show.
bool Listed(X11Connection& x, const DesktopAtoms& atoms, Window window, const std::string& title) {
    const Atoms& a = x.AtomTable();
    if (title.empty()) return false;
    if (Property(x.Dpy(), window, a.net_wm_state, XA_ATOM).Contains(a.state_skip_taskbar)) return false;
    const Property type(x.Dpy(), window, a.net_wm_window_type, XA_ATOM);
    return !type.Contains(atoms.type_dock) && !type.Contains(atoms.type_desktop);
}

// An unmapped window of the request's own, whose property change reports
// the server's time.
class TimeProbe {
public:
    explicit TimeProbe(X11Connection& x) : x_(x) {
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        window_ = XCreateWindow(x.Dpy(), x.Root(), -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask, &attributes);
    }
    ~TimeProbe() { XDestroyWindow(x_.Dpy(), window_); }
    TimeProbe(const TimeProbe&) = delete;
    TimeProbe& operator=(const TimeProbe&) = delete;

    // By the end of the round trip the server has queued the notification.
    Time Now() {
        XChangeProperty(x_.Dpy(), window_, XA_WM_NAME, XA_STRING, 8, PropModeAppend, nullptr, 0);
        XSync(x_.Dpy(), False);
        XEvent event{};
        return XCheckTypedWindowEvent(x_.Dpy(), window_, PropertyNotify, &event) ? event.xproperty.time : CurrentTime;
    }

private:
    X11Connection& x_;
    Window window_ = None;
};

}  // namespace

std::optional<std::vector<user::DesktopWindow>> ListDesktopWindows(X11Connection& x) {
    if (x.Dead()) return std::nullopt;
    const DesktopAtoms atoms = InternDesktopAtoms(x.Dpy());
    if (!ManagerRuns(x, atoms)) return std::nullopt;
    const Property clients(x.Dpy(), x.Root(), atoms.client_list, XA_WINDOW);
    if (!clients.Present()) return std::nullopt;
    std::vector<user::DesktopWindow> windows;
    // A client may go while it is read: it is then left out.
    x.Quietly([&] {
        for (unsigned long window : clients.Longs()) {
            std::string title = TitleOf(x, window);
            if (Listed(x, atoms, window, title)) windows.push_back(user::DesktopWindow{window, std::move(title)});
        }
    });
    return windows;
}

void RequestActivation(X11Connection& x, Window target) {
    if (x.Dead()) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = x.AtomTable().net_active_window;
    event.xclient.format = 32;
    event.xclient.data.l[0] = kSourcePager;
    event.xclient.data.l[1] = static_cast<long>(TimeProbe(x).Now());
    event.xclient.data.l[2] = None;  // no window of the requester's stands for it
    XSendEvent(x.Dpy(), x.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(x.Dpy());
}

// --- The presentation's part ------------------------------------------------

std::optional<std::vector<user::DesktopWindow>> X11Presentation::DesktopWindows() {
    if (lost_) return std::nullopt;
    return ListDesktopWindows(*x_);
}

void X11Presentation::ActivateDesktopWindow(uint64_t id) {
    if (!lost_) RequestActivation(*x_, static_cast<Window>(id));
}

}  // namespace win16::x11
