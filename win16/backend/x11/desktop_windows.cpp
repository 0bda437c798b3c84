#include "backend/x11/desktop_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <memory>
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

// A property as xcb answered it, freed with this object; empty when the
// window or the property is missing or of another type.
class PropertyReply {
public:
    PropertyReply(xcb_connection_t* c, xcb_get_property_cookie_t cookie, ::Atom type) {
        xcb_generic_error_t* error = nullptr;
        reply_.reset(xcb_get_property_reply(c, cookie, &error));
        std::free(error);
        if (reply_ && type != AnyPropertyType && reply_->type != type) reply_.reset();
    }

    ::Atom Type() const { return reply_ ? reply_->type : None; }
    std::string_view Bytes() const {
        if (!reply_ || reply_->format != 8) return {};
        return std::string_view(static_cast<const char*>(xcb_get_property_value(reply_.get())),
                                static_cast<size_t>(xcb_get_property_value_length(reply_.get())));
    }
    bool Contains(::Atom atom) const {
        if (!reply_ || reply_->format != 32) return false;
        const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply_.get()));
        const uint32_t* end = values + reply_->value_len;
        return std::find(values, end, static_cast<uint32_t>(atom)) != end;
    }

private:
    struct Free {
        void operator()(void* reply) const { std::free(reply); }
    };
    std::unique_ptr<xcb_get_property_reply_t, Free> reply_;
};

// WM_NAME in whatever encoding its type says (Latin-1, compound text),
// as UTF-8.
std::string LegacyTitle(Display* display, const PropertyReply& name) {
    std::string bytes(name.Bytes());
    if (bytes.empty()) return {};
    XTextProperty text{reinterpret_cast<unsigned char*>(bytes.data()), name.Type(), 8, bytes.size()};
    std::string utf8;
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(display, &text, &list, &count) >= Success && list != nullptr) {
        for (int i = 0; i < count; ++i) utf8 += list[i];
        XFreeStringList(list);
    }
    return utf8;
}

// The manager's clients read as a task bar reads them, every property
// asked before any answer is waited for: a desktop of thousands costs
// about what the server takes to answer, not a round trip a property.
// A step takes a bounded number of windows' answers.
class ClientListReading final : public user::DesktopWindowReading {
public:
    explicit ClientListReading(X11Connection& x) : x_(x), c_(XGetXCBConnection(x.Dpy())) {
        if (x.Dead()) return;
        atoms_ = InternDesktopAtoms(x.Dpy());
        if (!ManagerRuns(x, atoms_)) return;
        const Property clients(x.Dpy(), x.Root(), atoms_.client_list, XA_WINDOW);
        if (!clients.Present()) return;
        clients_ = clients.Longs();
        windows_.emplace();
        AskAhead();
    }

    bool Step() override {
        if (!windows_) return true;
        if (x_.Dead() || xcb_connection_has_error(c_)) {
            windows_.reset();
            return true;
        }
        for (size_t n = 0; n < kWindowsAStep && !asked_.empty(); ++n) {
            Answer(asked_.front());
            asked_.pop_front();
        }
        AskAhead();
        return asked_.empty();
    }
    std::optional<std::vector<user::DesktopWindow>> Take() override { return std::move(windows_); }

private:
    static constexpr size_t kWindowsAStep = 256;
    static constexpr size_t kWindowsAhead = 1024;

    struct Asked {
        xcb_window_t window;
        xcb_get_property_cookie_t net_name, name, state, type;
    };

    xcb_get_property_cookie_t Ask(xcb_window_t window, ::Atom property, ::Atom type) {
        return xcb_get_property(c_, 0, window, static_cast<xcb_atom_t>(property), static_cast<xcb_atom_t>(type), 0,
                                kMaxLongs);
    }

    // Keeps the server busy: more windows are asked for while earlier
    // answers are read. A window that goes meanwhile answers with an
    // error, which leaves it out.
    void AskAhead() {
        const Atoms& a = x_.AtomTable();
        for (; next_ < clients_.size() && asked_.size() < kWindowsAhead; ++next_) {
            const auto window = static_cast<xcb_window_t>(clients_[next_]);
            asked_.push_back(Asked{window, Ask(window, a.net_wm_name, a.utf8_string), Ask(window, XA_WM_NAME, AnyPropertyType),
                                   Ask(window, a.net_wm_state, XA_ATOM), Ask(window, a.net_wm_window_type, XA_ATOM)});
        }
        xcb_flush(c_);
    }

    // What a task bar leaves out: windows that ask to be left out, panels
    // and the desktop itself, and windows without a title to show.
    void Answer(const Asked& asked) {
        const Atoms& a = x_.AtomTable();
        const PropertyReply net_name(c_, asked.net_name, a.utf8_string);
        const PropertyReply name(c_, asked.name, AnyPropertyType);
        const PropertyReply state(c_, asked.state, XA_ATOM);
        const PropertyReply type(c_, asked.type, XA_ATOM);
        std::string title = TitleInCp932(!net_name.Bytes().empty() ? net_name.Bytes() : LegacyTitle(x_.Dpy(), name));
        if (title.empty() || state.Contains(a.state_skip_taskbar)) return;
        if (type.Contains(atoms_.type_dock) || type.Contains(atoms_.type_desktop)) return;
        windows_->push_back(user::DesktopWindow{asked.window, std::move(title)});
    }

    X11Connection& x_;
    xcb_connection_t* c_;
    DesktopAtoms atoms_{};
    std::vector<unsigned long> clients_;
    size_t next_ = 0;  // the first client not yet asked for
    std::deque<Asked> asked_;
    std::optional<std::vector<user::DesktopWindow>> windows_;
};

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

std::unique_ptr<user::DesktopWindowReading> ReadDesktopWindows(X11Connection& x) {
    return std::make_unique<ClientListReading>(x);
}

std::optional<std::vector<user::DesktopWindow>> ListDesktopWindows(X11Connection& x) {
    ClientListReading reading(x);
    while (!reading.Step()) {
    }
    return reading.Take();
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

std::unique_ptr<user::DesktopWindowReading> X11Presentation::ReadDesktopWindows() {
    return x11::ReadDesktopWindows(*x_);
}

void X11Presentation::ActivateDesktopWindow(uint64_t id) {
    RequestActivation(*x_, static_cast<Window>(id));
}

}  // namespace win16::x11
