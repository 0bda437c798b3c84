#include "backend/x11/menu_session.h"

#include <algorithm>

#include "backend/x11/keyboard_map.h"
#include "backend/x11/x11_presentation.h"
#include "kernel/module_state.h"

namespace win16::x11 {
namespace {

// Where the menu of a window pops up: above its icon (icons sit at the
// bottom of the screen), below it when there is no room; at the point for
// any other window; always on the screen.
POINT MenuOrigin(HWND hwnd, POINT at, SIZE menu, user::ScreenSize screen) {
    if (IsIconic(hwnd)) {
        RECT icon;
        GetWindowRect(hwnd, &icon);
        at = POINT{icon.left, icon.top - menu.cy};
        if (at.y < 0) at.y = icon.bottom;
    }
    at.x = std::clamp(at.x, 0, std::max(screen.cx - menu.cx, 0));
    at.y = std::clamp(at.y, 0, std::max(screen.cy - menu.cy, 0));
    return at;
}

}  // namespace

X11MenuSession::X11MenuSession(X11Presentation& owner, HWND hwnd, HMENU menu, POINT screen_point)
    : owner_(owner), hwnd_(hwnd), view_(LinesOfMenu(menu)), surface_(view_.Size().cx, view_.Size().cy) {
    const ScreenMapping& mapping = owner_.Mapping();
    origin_ = MenuOrigin(hwnd, screen_point, view_.Size(), owner_.Screen());
    WindowHints hints;
    hints.role = WindowRole::kMenu;
    hints.res_name = kernel::ModuleName();
    hints.res_class = "#32768";
    hints.takes_focus = false;
    hints.position = mapping.ToRoot(origin_);
    hints.size = SIZE{mapping.ToDevice(view_.Size().cx), mapping.ToDevice(view_.Size().cy)};
    host_ = std::make_unique<HostWindow>(owner_.Connection(), hints, mapping);
    view_.Paint(surface_);
    host_->Show(surface_, POINT{0, 0}, surface_.Bounds());
    host_->Map();
    host_->Raise();
    owner_.SetMenu(this);
}

X11MenuSession::~X11MenuSession() {
    if (owner_.OpenMenu() == this) owner_.SetMenu(nullptr);
    if (!host_) return;
    X11Connection& x = owner_.Connection();
    if (grabbed_ && !x.Dead()) {
        XUngrabPointer(x.Dpy(), CurrentTime);
        XUngrabKeyboard(x.Dpy(), CurrentTime);
    }
    host_.reset();
}

POINT X11MenuSession::Local(int x_root, int y_root) const {
    const POINT p = owner_.Mapping().FromRoot(x_root, y_root);
    return POINT{p.x - origin_.x, p.y - origin_.y};
}

// Both grabs want the window on the screen, so they wait for its MapNotify.
void X11MenuSession::Grab() {
    X11Connection& x = owner_.Connection();
    if (grabbed_ || x.Dead()) return;
    const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    const bool pointer = XGrabPointer(x.Dpy(), host_->Id(), True, mask, GrabModeAsync, GrabModeAsync, None, None,
                                      CurrentTime) == GrabSuccess;
    const bool keyboard = XGrabKeyboard(x.Dpy(), host_->Id(), True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    grabbed_ = pointer || keyboard;
}

void X11MenuSession::Close(UINT command) {
    if (choice_) return;
    choice_ = command;
    X11Connection& x = owner_.Connection();
    if (grabbed_ && !x.Dead()) {
        XUngrabPointer(x.Dpy(), CurrentTime);
        XUngrabKeyboard(x.Dpy(), CurrentTime);
    }
    grabbed_ = false;
    if (host_) host_->Withdraw();
    if (owner_.OpenMenu() == this) owner_.SetMenu(nullptr);
}

void X11MenuSession::Apply(const MenuOutcome& outcome) {
    if (outcome.closed) {
        Close(*outcome.closed);
        return;
    }
    if (outcome.repaint) {
        view_.Paint(surface_);
        host_->Show(surface_, POINT{0, 0}, surface_.Bounds());
    }
}

void X11MenuSession::OnEvent(XEvent& event) {
    if (choice_) return;
    switch (event.type) {
        case Expose:
            host_->Repaint(RECT{event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                                event.xexpose.y + event.xexpose.height});
            break;
        case MapNotify:
            host_->NoteViewable(true);
            Grab();
            break;
        case MotionNotify:
            Apply(view_.PointerMoved(Local(event.xmotion.x_root, event.xmotion.y_root)));
            break;
        case ButtonPress: {
            const MenuOutcome outcome = view_.ButtonPressed(Local(event.xbutton.x_root, event.xbutton.y_root));
            Apply(outcome);
            // A press on another of the program's windows goes on there.
            if (outcome.closed && event.xbutton.window != host_->Id()) owner_.RouteToWindows(event);
            break;
        }
        case ButtonRelease:
            Apply(view_.ButtonReleased(Local(event.xbutton.x_root, event.xbutton.y_root)));
            break;
        case KeyPress: {
            const WPARAM vk = VirtualKeyOf(XLookupKeysym(&event.xkey, 0));
            MenuOutcome outcome = view_.Key(vk);
            if (!outcome.closed && !outcome.repaint) {
                char typed[8] = {};
                if (XLookupString(&event.xkey, typed, sizeof typed - 1, nullptr, nullptr) == 1) outcome = view_.Character(typed[0]);
            }
            Apply(outcome);
            break;
        }
        default:
            break;
    }
}

void X11MenuSession::WindowGone(HWND hwnd) {
    if (hwnd == hwnd_) Close(0);
}

void X11MenuSession::ConnectionLost() {
    grabbed_ = false;
    if (!choice_) choice_ = 0;
    if (owner_.OpenMenu() == this) owner_.SetMenu(nullptr);
    host_.reset();
}

}  // namespace win16::x11
