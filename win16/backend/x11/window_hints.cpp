#include "backend/x11/window_hints.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <optional>
#include <vector>

#include "backend/x11/icccm_text.h"

namespace win16::x11 {
namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr long kMotifFunctions = 1L << 0;
constexpr long kMotifDecorations = 1L << 1;
constexpr long kMotifResize = 1L << 1;
constexpr long kMotifMove = 1L << 2;
constexpr long kMotifClose = 1L << 5;

void SetCardinal(X11Connection& x, Window window, ::Atom property, unsigned long value) {
    const long data = static_cast<long>(value);
    XChangeProperty(x.Dpy(), window, property, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&data), 1);
}

void SetAtoms(X11Connection& x, Window window, ::Atom property, const std::vector<::Atom>& atoms) {
    XChangeProperty(x.Dpy(), window, property, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(atoms.data()),
                    static_cast<int>(atoms.size()));
}

void SetBytes(X11Connection& x, Window window, ::Atom property, ::Atom type, const std::string& bytes) {
    XChangeProperty(x.Dpy(), window, property, type, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()));
}

void SetUtf8(X11Connection& x, Window window, ::Atom property, const std::string& utf8) {
    SetBytes(x, window, property, x.AtomTable().utf8_string, utf8);
}

// The ICCCM way: STRING where Latin-1 spells the title, compound text
// otherwise; UTF8_STRING where the locale cannot convert at all. Xlib
// converts only what our own spelling leaves to it.
void SetTextProperty(X11Connection& x, Window window, ::Atom property, const std::string& utf8) {
    if (const std::optional<IcccmText> text = ToIcccmText(utf8)) {
        const bool compound = text->type == IcccmText::Type::kCompoundText;
        SetBytes(x, window, property, compound ? x.AtomTable().compound_text : XA_STRING, text->bytes);
        return;
    }
    char* list[] = {const_cast<char*>(utf8.c_str())};
    XTextProperty text{};
    if (Xutf8TextListToTextProperty(x.Dpy(), list, 1, XStdICCTextStyle, &text) == Success) {
        XSetTextProperty(x.Dpy(), window, &text, property);
        XFree(text.value);
        return;
    }
    SetUtf8(x, window, property, utf8);
}

::Atom TypeOf(const Atoms& a, WindowRole role) {
    switch (role) {
        case WindowRole::kIcon:
        case WindowRole::kIconTitle: return a.type_utility;
        case WindowRole::kDialog:
        case WindowRole::kBareDialog: return a.type_dialog;
        case WindowRole::kNormal:
        case WindowRole::kPopup: return a.type_normal;
    }
    return a.type_normal;
}

std::vector<::Atom> StatesOf(const Atoms& a, const WindowHints& hints) {
    std::vector<::Atom> states;
    if (IsIconRole(hints.role)) {
        states = {a.state_skip_taskbar, a.state_skip_pager, a.state_sticky};
    } else if (hints.role == WindowRole::kBareDialog) {
        // Without a caption it has no name for a task bar to show (icewm
        // gave the About box a button without one).
        states = {a.state_skip_taskbar, a.state_skip_pager};
    }
    if (hints.modal) states.push_back(a.state_modal);
    if (hints.topmost) states.push_back(a.state_above);
    return states;
}

void SetMotifHints(X11Connection& x, Window window, const ManagerFunctions& f) {
    const long functions = (f.move ? kMotifMove : 0) | (f.resize ? kMotifResize : 0) | (f.close ? kMotifClose : 0);
    const long motif[5] = {kMotifFunctions | kMotifDecorations, functions, 0, 0, 0};
    const ::Atom property = x.AtomTable().motif_wm_hints;
    XChangeProperty(x.Dpy(), window, property, property, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(motif), 5);
}

}  // namespace

void SetTitle(X11Connection& x, Window window, const std::string& utf8) {
    const Atoms& a = x.AtomTable();
    SetTextProperty(x, window, XA_WM_NAME, utf8);
    SetTextProperty(x, window, XA_WM_ICON_NAME, utf8);
    SetUtf8(x, window, a.net_wm_name, utf8);
    SetUtf8(x, window, a.net_wm_icon_name, utf8);
}

void SetUserTime(X11Connection& x, Window window, unsigned long time) {
    SetCardinal(x, window, x.AtomTable().net_wm_user_time, time);
}

void SetAcceptsFocus(X11Connection& x, Window window, bool accepts) {
    XWMHints* wm = XAllocWMHints();
    wm->flags = InputHint | StateHint;
    wm->input = accepts ? True : False;
    wm->initial_state = NormalState;
    XSetWMHints(x.Dpy(), window, wm);
    XFree(wm);
}

void SetSizeHints(X11Connection& x, Window window, const WindowHints& hints) {
    XSizeHints* size = XAllocSizeHints();
    size->flags = USPosition | PPosition | PSize;
    size->x = hints.position.x;
    size->y = hints.position.y;
    size->width = hints.size.cx;
    size->height = hints.size.cy;
    if (hints.resizable) {
        size->flags |= PMinSize;
        size->min_width = size->min_height = 1;
    } else {
        size->flags |= PMinSize | PMaxSize;
        size->min_width = size->max_width = hints.size.cx;
        size->min_height = size->max_height = hints.size.cy;
    }
    XSetWMNormalHints(x.Dpy(), window, size);
    XFree(size);
}

void ApplyHints(X11Connection& x, Window window, const WindowHints& hints) {
    Display* dpy = x.Dpy();
    const Atoms& a = x.AtomTable();
    SetTitle(x, window, hints.title);

    XClassHint* class_hint = XAllocClassHint();
    class_hint->res_name = const_cast<char*>(hints.res_name.c_str());
    class_hint->res_class = const_cast<char*>(hints.res_class.c_str());
    XSetClassHint(dpy, window, class_hint);
    XFree(class_hint);

    SetCardinal(x, window, a.net_wm_pid, static_cast<unsigned long>(getpid()));
    if (!x.HostName().empty()) SetTextProperty(x, window, a.wm_client_machine, x.HostName());

    SetAcceptsFocus(x, window, hints.takes_focus);

    ::Atom protocols[] = {a.wm_delete_window};
    XSetWMProtocols(dpy, window, protocols, 1);
    SetSizeHints(x, window, hints);
    SetAtoms(x, window, a.net_wm_window_type, {TypeOf(a, hints.role)});
    const std::vector<::Atom> states = StatesOf(a, hints);
    if (!states.empty()) SetAtoms(x, window, a.net_wm_state, states);
    if (IsIconRole(hints.role)) SetCardinal(x, window, a.net_wm_desktop, 0xFFFFFFFFUL);
    SetMotifHints(x, window, hints.functions);
    if (hints.transient_for != None) XSetTransientForHint(dpy, window, hints.transient_for);
}

void SetAbove(X11Connection& x, Window window, bool above) {
    const Atoms& a = x.AtomTable();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = a.net_wm_state;
    event.xclient.format = 32;
    event.xclient.data.l[0] = above ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
    event.xclient.data.l[1] = static_cast<long>(a.state_above);
    event.xclient.data.l[3] = 1;  // from an application
    XSendEvent(x.Dpy(), x.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

}  // namespace win16::x11
