#include "backend/x11/move_tracker.h"

#include <cstdlib>

#include "backend/x11/keyboard_map.h"
#include "backend/x11/x11_presentation.h"
#include "user/context.h"
#include "user/modal_loop.h"
#include "user/window_ops.h"

namespace win16::x11 {
namespace {

constexpr int kKeyStep = 8;

// The press belongs to this move: it went to the window, or to its icon's
// title, which stands for the icon.
bool PressOf(HWND hwnd, const user::PressRecord& press) {
    if (press.window == 0) return false;
    if (user::TopLevelOf(press.window) == hwnd) return true;
    return user::IsIconTitleWindow(press.window) && GetParent(press.window) == hwnd;
}

}  // namespace

MoveTracker::MoveTracker(X11Presentation& owner, HWND hwnd, bool by_mouse, const user::PressRecord& press, POINT screen_point)
    : owner_(owner), hwnd_(hwnd), by_mouse_(by_mouse), screen_point_(screen_point) {
    RECT rect;
    GetWindowRect(hwnd, &rect);
    window_origin_ = origin_ = POINT{rect.left, rect.top};
    if (!by_mouse_) {
        GetCursorPos(&start_);
        return;
    }
    if (!PressOf(hwnd, press)) {
        // Asked to move without a press to follow: a click it is.
        state_ = State::kClicked;
        return;
    }
    start_ = press.screen;
    // The button came up before the program got round to the press.
    if (press.released) Release(press.release_screen);
}

MoveTracker::~MoveTracker() {
    Ungrab();
    owner_.SetTracker(nullptr);
}

void MoveTracker::Run() {
    if (state_ == State::kTracking) {
        if (!by_mouse_) Grab();
        owner_.SetTracker(this);
        user::RunModalLoop([this] { return state_ != State::kTracking; });
        owner_.SetTracker(nullptr);
        Ungrab();
        if (state_ == State::kTracking) state_ = State::kCancelled;
    }
    Finish();
}

void MoveTracker::Finish() {
    if (hwnd_ == 0 || !IsWindow(hwnd_)) return;
    switch (state_) {
        case State::kMoved:
            SetWindowPos(hwnd_, 0, origin_.x, origin_.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        case State::kClicked:
            SetTitleShown(true);
            if (IsIconic(hwnd_)) {
                SendMessage(hwnd_, WM_SYSCOMMAND, SC_MOUSEMENU | HTCAPTION, MAKELPARAM(screen_point_.x, screen_point_.y));
            }
            return;
        case State::kTracking:
        case State::kCancelled:
            MoveHostTo(window_origin_);
            break;
    }
    SetTitleShown(true);
}

void MoveTracker::MoveHostTo(POINT origin) {
    HostWindow* host = owner_.HostWindowOf(hwnd_);
    if (host != nullptr) host->Place(owner_.Mapping().ToRoot(origin), host->Size());
}

// An icon's title stays behind while the icon is dragged, and comes back
// beneath it where it lands.
void MoveTracker::SetTitleShown(bool shown) {
    const user::Window* w = user::FindWindowObject(hwnd_);
    if (w == nullptr || w->icon_title == 0 || !IsWindowVisible(w->icon_title) || title_hidden_ == !shown) return;
    title_hidden_ = !shown;
    owner_.SetHostShown(w->icon_title, shown);
}

void MoveTracker::Follow(POINT screen) {
    const POINT d{screen.x - start_.x, screen.y - start_.y};
    if (!dragging_) {
        const int slack = GetSystemMetrics(SM_CXDOUBLECLK);
        if (std::abs(d.x) <= slack && std::abs(d.y) <= slack) return;
        dragging_ = true;
        SetTitleShown(false);
    }
    origin_ = POINT{window_origin_.x + d.x, window_origin_.y + d.y};
    MoveHostTo(origin_);
}

void MoveTracker::Release(POINT screen) {
    Follow(screen);
    state_ = dragging_ ? State::kMoved : State::kClicked;
}

void MoveTracker::OnEvent(XEvent& event) {
    if (state_ != State::kTracking) return;
    const ScreenMapping& mapping = owner_.Mapping();
    switch (event.type) {
        case MotionNotify:
            Follow(mapping.FromRoot(event.xmotion.x_root, event.xmotion.y_root));
            break;
        case ButtonRelease:
            if (by_mouse_ && event.xbutton.button == Button1) Release(mapping.FromRoot(event.xbutton.x_root, event.xbutton.y_root));
            break;
        case ButtonPress:
            if (!by_mouse_) state_ = dragging_ ? State::kMoved : State::kCancelled;
            break;
        case KeyPress: {
            const WPARAM vk = VirtualKeyOf(XLookupKeysym(&event.xkey, 0));
            if (vk == VK_ESCAPE) {
                state_ = State::kCancelled;
            } else if (vk == VK_RETURN && !by_mouse_) {
                state_ = dragging_ ? State::kMoved : State::kCancelled;
            } else if (!by_mouse_ && (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN)) {
                origin_.x += vk == VK_LEFT ? -kKeyStep : vk == VK_RIGHT ? kKeyStep : 0;
                origin_.y += vk == VK_UP ? -kKeyStep : vk == VK_DOWN ? kKeyStep : 0;
                if (!dragging_) SetTitleShown(false);
                dragging_ = true;
                MoveHostTo(origin_);
            }
            break;
        }
        default:
            break;
    }
}

void MoveTracker::Grab() {
    X11Connection& x = owner_.Connection();
    const Window window = owner_.HostOf(hwnd_);
    if (grabbed_ || window == None || x.Dead()) return;
    const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    XGrabPointer(x.Dpy(), window, False, mask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    XGrabKeyboard(x.Dpy(), window, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    grabbed_ = true;
}

void MoveTracker::Ungrab() {
    X11Connection& x = owner_.Connection();
    if (!grabbed_ || x.Dead()) return;
    XUngrabPointer(x.Dpy(), CurrentTime);
    XUngrabKeyboard(x.Dpy(), CurrentTime);
    XFlush(x.Dpy());
    grabbed_ = false;
}

void MoveTracker::WindowGone(HWND hwnd) {
    if (hwnd != hwnd_) return;
    hwnd_ = 0;
    state_ = State::kCancelled;
}

void MoveTracker::ConnectionLost() {
    grabbed_ = false;
    state_ = State::kCancelled;
}

}  // namespace win16::x11
