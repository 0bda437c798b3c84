// What the server tells: pointer, exposure, placement, focus and the
// window manager's requests, turned into what USER knows.
#include <X11/Xlib.h>

#include <optional>

#include "backend/x11/host_placement.h"
#include "backend/x11/x11_presentation.h"
#include "user/input.h"

namespace win16::x11 {
namespace {

// The most events handled in one go, so that a flood of them cannot keep
// the program's own messages waiting.
constexpr int kEventBatch = 256;

user::PointerState StateOf(unsigned int state, int button, bool press) {
    user::PointerState s;
    s.shift = (state & ShiftMask) != 0;
    s.control = (state & ControlMask) != 0;
    s.left = (state & Button1Mask) != 0;
    s.middle = (state & Button2Mask) != 0;
    s.right = (state & Button3Mask) != 0;
    if (button == Button1) s.left = press;
    if (button == Button2) s.middle = press;
    if (button == Button3) s.right = press;
    return s;
}

}  // namespace

int X11Presentation::Fd() const { return ConnectionNumber(x_->Dpy()); }

// The next press or release waits in the server's queue while USER still
// holds the last one (user/input.h).
bool X11Presentation::NextEventWaits() {
    XEvent next;
    XPeekEvent(x_->Dpy(), &next);
    return (next.type == ButtonPress || next.type == ButtonRelease) && user::ButtonInputWaiting();
}

bool X11Presentation::HasPending() {
    if (x_->Dead()) return true;
    return XQLength(x_->Dpy()) > 0 && !NextEventWaits();
}

void X11Presentation::Dispatch(short) {
    Display* dpy = x_->Dpy();
    for (int handled = 0; handled < kEventBatch && !x_->Dead() && XPending(dpy) > 0; ++handled) {
        if (NextEventWaits()) break;
        XEvent event;
        XNextEvent(dpy, &event);
        if (XFilterEvent(&event, None)) continue;
        Handle(event);
    }
    if (x_->Dead()) HandleConnectionLost();
}

void X11Presentation::Handle(XEvent& event) {
    const auto it = windows_.find(event.xany.window);
    HostWindow* host = it == windows_.end() ? nullptr : Host(it->second);
    switch (event.type) {
        case ButtonPress:
            NoteUserInput(event.xbutton.time);
            HandleButton(event.xbutton);
            // A click gives the keyboard to the window it activated, or to
            // the active one that came up without it.
            if (it != windows_.end() && it->second == GetActiveWindow()) FocusHost(it->second, true);
            break;
        case ButtonRelease:
            HandleButton(event.xbutton);
            break;
        case MotionNotify:
            HandleMotion(event.xmotion);
            break;
        case KeyPress:
            NoteUserInput(event.xkey.time);
            HandleKey(event.xkey);
            break;
        case KeyRelease:
            HandleKey(event.xkey);
            break;
        case Expose:
            if (host != nullptr) {
                const XExposeEvent& e = event.xexpose;
                host->Repaint(RECT{e.x, e.y, e.x + e.width, e.y + e.height});
            }
            break;
        case MapNotify:
            if (host != nullptr) {
                host->NoteViewable(true);
                if (focus_when_mapped_ == it->second) FocusHost(it->second);
                if (pointer_holder_ == it->second) GrabForHolder();
            }
            break;
        case UnmapNotify:
            if (host != nullptr) host->NoteViewable(false);
            if (host != nullptr && host->Mapped()) RestoreIconified();
            break;
        case PropertyNotify:
            if (event.xproperty.window == x_->Root() && event.xproperty.atom == x_->AtomTable().net_supporting_wm_check)
                ManagerChanged();
            if (event.xproperty.window == x_->Root() && event.xproperty.atom == x_->AtomTable().net_workarea)
                KeepIconsInWorkArea();
            if (host != nullptr && host->Mapped() && event.xproperty.atom == x_->AtomTable().wm_state) RestoreIconified();
            break;
        case ConfigureNotify:
            HandleConfigure(event.xconfigure);
            break;
        case ReparentNotify:
            // A manager that leaves hands its windows back to the root (its
            // name stays behind on the root window, naming a window gone).
            if (host != nullptr && !host->Hints().unmanaged && event.xreparent.parent == x_->Root()) ManagerChanged();
            break;
        case FocusIn:
        case FocusOut:
            HandleFocus(event.xfocus);
            break;
        case ClientMessage:
            HandleClientMessage(event.xclient);
            break;
        case MappingNotify:
            XRefreshKeyboardMapping(&event.xmapping);
            break;
        default:
            break;
    }
}

void X11Presentation::HandleButton(XButtonEvent& e) {
    const auto it = windows_.find(e.window);
    // X reports a notch of the wheel as a press and release of button 4
    // (away from the user) or 5.
    if (it != windows_.end() && (e.button == Button4 || e.button == Button5) && e.type == ButtonPress) {
        user::PostWheel(it->second, e.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA, mapping_.FromRoot(e.x_root, e.y_root));
        return;
    }
    if (it == windows_.end() || e.button < Button1 || e.button > Button3) return;
    const user::MouseButton button = e.button == Button1 ? user::MouseButton::kLeft : e.button == Button3 ? user::MouseButton::kRight
                                                                                               : user::MouseButton::kMiddle;
    const bool press = e.type == ButtonPress;
    user::PointerButton(it->second, mapping_.FromRoot(e.x_root, e.y_root), button, press, static_cast<uint32_t>(e.time),
                        StateOf(e.state, static_cast<int>(e.button), press));
}

void X11Presentation::HandleMotion(XMotionEvent& e) {
    // Only where the pointer is now matters.
    XEvent later;
    while (XCheckTypedWindowEvent(x_->Dpy(), e.window, MotionNotify, &later)) e = later.xmotion;
    const auto it = windows_.find(e.window);
    if (it == windows_.end()) return;
    user::PointerMoved(it->second, mapping_.FromRoot(e.x_root, e.y_root), StateOf(e.state, 0, false));
}

// A window manager that moved or sized a window says so; USER follows.
void X11Presentation::HandleConfigure(XConfigureEvent& e) {
    const auto it = windows_.find(e.window);
    HostWindow* host = it == windows_.end() ? nullptr : Host(it->second);
    if (host == nullptr || host->Hints().unmanaged || e.serial < host->LastPlaceRequest()) return;
    POINT root{e.x, e.y};
    if (!e.send_event) {
        // Inside the manager's frame the position is the frame's business.
        Window child = None;
        if (!XTranslateCoordinates(x_->Dpy(), e.window, x_->Root(), 0, 0, &root.x, &root.y, &child)) return;
    }
    // The manager's answer to a place asked for on the way (a drag sends
    // many) tells no move of its own.
    const bool moved = (root.x != host->Position().x || root.y != host->Position().y) && !host->TakeEchoOf(root);
    const bool resized = host->Hints().resizable && (e.width != host->Size().cx || e.height != host->Size().cy);
    if (!moved && !resized) return;
    std::optional<SIZE> size;
    if (resized) size = SIZE{e.width / mapping_.scale, e.height / mapping_.scale};
    following_server_ = true;
    user::PlacedByHost(it->second, mapping_.FromRoot(root.x, root.y), size);
    following_server_ = false;
}

void X11Presentation::HandleFocus(XFocusChangeEvent& e) {
    if (e.mode == NotifyGrab || e.mode == NotifyUngrab || e.detail == NotifyPointer) return;
    const auto it = windows_.find(e.window);
    HostWindow* host = it == windows_.end() ? nullptr : Host(it->second);
    if (host == nullptr) return;
    if (e.type == FocusOut) {
        if (x_focus_ == e.window) x_focus_ = None;
        if (host->InputContext() != nullptr) XUnsetICFocus(host->InputContext());
        if (!FocusComesBack()) user::KeyboardHeld(false);
        return;
    }
    x_focus_ = e.window;
    user::KeyboardHeld(true);
    if (host->InputContext() != nullptr) XSetICFocus(host->InputContext());
    if (host->Hints().takes_focus) user::ActivatedByHost(it->second);
}

// The keyboard moving from one window of the program to another leaves
// and comes in one go: the FocusIn already waits.
bool X11Presentation::FocusComesBack() {
    XEvent next;
    if (!XCheckTypedEvent(x_->Dpy(), FocusIn, &next)) return false;
    XPutBackEvent(x_->Dpy(), &next);
    return windows_.contains(next.xfocus.window) && next.xfocus.mode != NotifyGrab && next.xfocus.mode != NotifyUngrab;
}

void X11Presentation::HandleClientMessage(XClientMessageEvent& e) {
    const Atoms& a = x_->AtomTable();
    if (e.message_type != a.wm_protocols || static_cast<::Atom>(e.data.l[0]) != a.wm_delete_window) return;
    const auto it = windows_.find(e.window);
    if (it != windows_.end()) user::CloseRequested(it->second);
}

}  // namespace win16::x11
