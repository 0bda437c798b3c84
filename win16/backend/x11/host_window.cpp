#include "backend/x11/host_window.h"

#include <algorithm>

namespace win16::x11 {
namespace {

// More than a drag asks for before the manager answers.
constexpr size_t kPlacesRemembered = 32;

}  // namespace

HostWindow::HostWindow(X11Connection& x, const WindowHints& hints, const ScreenMapping& mapping)
    : x_(x), hints_(hints), mapping_(mapping) {
    hints_.size = SIZE{std::max(hints.size.cx, 1), std::max(hints.size.cy, 1)};
    Display* dpy = x_.Dpy();
    XSetWindowAttributes attributes{};
    // No background: the server never clears what the image shows, so
    // nothing flickers on an exposure.
    attributes.background_pixmap = None;
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = kHostEventMask;
    attributes.override_redirect = hints_.unmanaged ? True : False;
    const unsigned long mask = CWBackPixmap | CWBitGravity | CWEventMask | CWOverrideRedirect;
    window_ = XCreateWindow(dpy, x_.Root(), hints_.position.x, hints_.position.y, static_cast<unsigned>(hints_.size.cx),
                            static_cast<unsigned>(hints_.size.cy), 0, CopyFromParent, InputOutput, CopyFromParent, mask,
                            &attributes);
    gc_ = XCreateGC(dpy, window_, 0, nullptr);
    ApplyHints(x_, window_, hints_);
    image_ = std::make_unique<FrameImage>(x_, hints_.size.cx, hints_.size.cy);
}

// The GC and the input context are Xlib's memory as well as the server's:
// they are freed even when the connection is gone (Xlib then drops the
// requests), which the server's window needs no more.
HostWindow::~HostWindow() {
    image_.reset();
    if (context_ != nullptr) XDestroyIC(context_);
    XFreeGC(x_.Dpy(), gc_);
    if (x_.Dead()) return;
    XDestroyWindow(x_.Dpy(), window_);
    XFlush(x_.Dpy());
}

void HostWindow::HoldKeyboardBack(bool held) {
    if (keyboard_held_back_ == held || !hints_.takes_focus || x_.Dead()) return;
    keyboard_held_back_ = held;
    SetAcceptsFocus(x_, window_, !held);
    XFlush(x_.Dpy());
}

void HostWindow::Map() {
    if (mapped_ || x_.Dead()) return;
    XMapWindow(x_.Dpy(), window_);
    XFlush(x_.Dpy());
    mapped_ = true;
}

void HostWindow::MapAgain() {
    if (!mapped_ || viewable_ || x_.Dead()) return;
    XMapWindow(x_.Dpy(), window_);
    XFlush(x_.Dpy());
}

void HostWindow::Withdraw() {
    if (!mapped_ || x_.Dead()) return;
    // Withdrawn, not just unmapped: the window manager forgets it until the
    // next map instead of keeping it as iconified.
    if (hints_.unmanaged) {
        XUnmapWindow(x_.Dpy(), window_);
    } else {
        XWithdrawWindow(x_.Dpy(), window_, x_.ScreenNumber());
    }
    XFlush(x_.Dpy());
    mapped_ = false;
    viewable_ = false;
}

void HostWindow::Place(POINT root, SIZE device) {
    device = SIZE{std::max(device.cx, 1), std::max(device.cy, 1)};
    const bool resized = device.cx != hints_.size.cx || device.cy != hints_.size.cy;
    const bool moved = root.x != hints_.position.x || root.y != hints_.position.y;
    if ((!resized && !moved) || x_.Dead()) return;
    hints_.position = root;
    hints_.size = device;
    // A window the manager keeps at a fixed size must be told its new size
    // first, or it would refuse it.
    if (resized && !hints_.unmanaged) SetSizeHints(x_, window_, hints_);
    last_place_request_ = NextRequest(x_.Dpy());
    if (moved) {
        places_asked_.push_back(root);
        if (places_asked_.size() > kPlacesRemembered) places_asked_.pop_front();
    }
    XMoveResizeWindow(x_.Dpy(), window_, root.x, root.y, static_cast<unsigned>(device.cx), static_cast<unsigned>(device.cy));
    if (resized) image_ = std::make_unique<FrameImage>(x_, device.cx, device.cy);
    XFlush(x_.Dpy());
}

bool HostWindow::TakeEchoOf(POINT root) {
    const auto asked = std::find_if(places_asked_.begin(), places_asked_.end(),
                                    [&](const POINT& p) { return p.x == root.x && p.y == root.y; });
    if (asked == places_asked_.end()) return false;
    places_asked_.erase(places_asked_.begin(), asked + 1);
    return true;
}

void HostWindow::Raise() {
    if (x_.Dead()) return;
    XRaiseWindow(x_.Dpy(), window_);
    XFlush(x_.Dpy());
}

void HostWindow::SetTitle(const std::string& utf8) {
    hints_.title = utf8;
    if (x_.Dead()) return;
    x11::SetTitle(x_, window_, utf8);
    XFlush(x_.Dpy());
}

void HostWindow::SetTopmost(bool topmost) {
    if (hints_.topmost == topmost || x_.Dead()) return;
    hints_.topmost = topmost;
    if (mapped_ && !hints_.unmanaged) SetAbove(x_, window_, topmost);
    XFlush(x_.Dpy());
}

void HostWindow::Show(const gdi::Surface& surface, const RECT& rect) {
    if (x_.Dead()) return;
    const RECT device = image_->Load(surface, rect, mapping_.scale);
    if (viewable_) {
        image_->Put(window_, gc_, device);
        XFlush(x_.Dpy());
    }
}

void HostWindow::Repaint(const RECT& device) {
    if (x_.Dead()) return;
    image_->Put(window_, gc_, device);
    XFlush(x_.Dpy());
}

}  // namespace win16::x11
