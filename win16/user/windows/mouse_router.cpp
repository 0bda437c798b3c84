/*
 * Button and Motion pick a target, either the window holding the capture or the one TargetAt finds
 * by descending from the top-level window, and post a mouse message to it through PostInput.
 * Without a capture, the target's own hit test decides between client and non-client messages. A
 * press into an inactive window first sends WM_MOUSEACTIVATE, whose answer can swallow it. Presses
 * update last_click_ and last_left_, while last_press_ keeps both as they were before, so that
 * RepeatLastPress can play the press again.
 */
#include "user/windows/mouse_router.h"

#include <cstdlib>

#include "user/windows/context.h"
#include "user/controls/control_classes.h"
#include "user/input.h"
#include "user/frame/metrics.h"
#include "user/windows/window_ops.h"

namespace win16::user {
namespace {

constexpr UINT kMaNoActivateAndEat = 4;

// The right and bottom edges lie outside, so adjoining windows never both claim a point: left 10
// and right 20 take x from 10 to 19.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

int ButtonIndex(MouseButton button) {
    switch (button) {
        case MouseButton::kLeft: return 0;
        case MouseButton::kRight: return 1;
        case MouseButton::kMiddle: return 2;
    }
    return 0;
}

// The client messages follow WM_MOUSEMOVE and the non-client ones
// WM_NCMOUSEMOVE in threes per button: down, up, double click.
UINT ButtonMessage(MouseButton button, bool client, int which) {
    // A right double click in the client area is WM_MOUSEMOVE + 3 * 1 + 3 = 0x0206, which is
    // WM_RBUTTONDBLCLK.
    return (client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE) + 3 * ButtonIndex(button) + which;
}

WPARAM KeyFlags(const PointerState& s) {
    WPARAM flags = 0;
    if (s.left) flags |= MK_LBUTTON;
    if (s.right) flags |= MK_RBUTTON;
    if (s.middle) flags |= MK_MBUTTON;
    if (s.shift) flags |= MK_SHIFT;
    if (s.control) flags |= MK_CONTROL;
    return flags;
}

// Each coordinate keeps only its low 16 bits, so x = -5 travels as 0xFFFB and the receiver has to
// sign-extend it.
LPARAM Pack(POINT p) { return MAKELPARAM(p.x, p.y); }

bool WantsDoubleClicks(HWND hwnd) {
    const Window* w = FindWindowObject(hwnd);
    return w != nullptr && w->window_class != nullptr && (w->window_class->info.style & CS_DBLCLKS);
}

// The defaults are what a captured mouse uses, as it skips the hit test.
struct Routed {
    HWND target = 0;
    bool client = true;
    LRESULT hit = HTCLIENT;
};

}  // namespace

void BringModalForward(HWND disabled) {
    const auto forward = [disabled](HWND hwnd) {
        return hwnd != disabled && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd) && !IsIconTitleWindow(hwnd);
    };
    for (HWND owned : Ctx().windows.OwnedBy(disabled)) {
        if (forward(owned)) {
            SetActiveWindow(owned);
            return;
        }
    }
    // A box without an owner disabled the whole task.
    for (HWND top : Ctx().windows.TopLevel()) {
        const Window* w = FindWindowObject(top);
        if (forward(top) && w->window_class != nullptr && w->window_class->name == kDialogClass) {
            SetActiveWindow(top);
            return;
        }
    }
}

MouseRouter::MouseRouter(std::function<void(HWND)> on_disabled_press) : on_disabled_press_(std::move(on_disabled_press)) {}

// The deepest visible and enabled window under the point, as WindowFromPoint
// finds it: a disabled child leaves the click to its parent, and an icon
// shows no children at all.
HWND MouseRouter::TargetAt(HWND top, POINT screen) const {
    HWND found = top;
    for (;;) {
        const Window* w = FindWindowObject(found);
        if (w == nullptr) return 0;
        if (w->Minimized()) return found;
        HWND deeper = 0;
        for (HWND child : w->children) {
            const Window* c = FindWindowObject(child);
            if (c != nullptr && c->Visible() && Inside(WindowRectOnScreen(*c), screen)) {
                // A frame or a panel lets the press through to what it frames.
                if (SendMessage(child, WM_NCHITTEST, 0, Pack(screen)) == HTTRANSPARENT) continue;
                // Children run topmost first and the search ends at the first one hit, even a
                // disabled one, so a sibling beneath it never gets the press.
                if (c->Enabled()) deeper = child;
                break;
            }
        }
        if (deeper == 0) return found;
        found = deeper;
    }
}

bool MouseRouter::IsDoubleClick(HWND window, MouseButton button, uint32_t time_ms, POINT screen) const {
    const Click& c = last_click_;
    const int slack = GetSystemMetrics(SM_CXDOUBLECLK);
    // The unsigned difference survives a wrap of the clock: presses at 0xFFFFFF00 and 0x00000040
    // are 0x140, or 320 ms, apart.
    return c.valid && c.window == window && c.button == button && time_ms - c.time_ms <= kDoubleClickMs &&
           std::abs(screen.x - c.screen.x) <= slack && std::abs(screen.y - c.screen.y) <= slack;
}

void MouseRouter::RepeatLastPress() {
    if (!last_press_) return;
    // Button assigns last_press_ anew while it still reads the state passed by reference, so it
    // must be given a copy.
    const Press press = *last_press_;
    last_press_.reset();
    // With the earlier click back in place, a press that had completed a double click, and so
    // cleared the record, completes it again.
    last_click_ = press.click_before;
    last_left_ = press.left_before;
    Button(press.top, press.screen, press.button, true, press.time_ms, press.state);
}

void MouseRouter::Button(HWND top, POINT screen, MouseButton button, bool down, uint32_t time_ms, const PointerState& state) {
    // Recorded before any early return, so even a press refused by a disabled window can be
    // repeated.
    if (down) last_press_ = Press{top, screen, button, time_ms, state, last_click_, last_left_};
    const HWND captured = GetCapture();
    Routed r;
    r.target = captured != 0 ? captured : TargetAt(top, screen);
    if (r.target == 0) return;
    const HWND target_top = TopLevelOf(r.target);
    // Only the top-level window is tested here, so a disabled one silences its children and a
    // captured mouse too; a release is dropped without notice.
    if (!IsWindowEnabled(target_top)) {
        if (down && on_disabled_press_) on_disabled_press_(target_top);
        return;
    }
    if (captured == 0) {
        r.hit = SendMessage(r.target, WM_NCHITTEST, 0, Pack(screen));
        r.client = r.hit == HTCLIENT;
    }
    // The hit test ran a window procedure, which may have destroyed the target.
    if (!IsWindow(r.target)) return;
    if (down && target_top != GetActiveWindow()) {
        const UINT message = ButtonMessage(button, r.client, 1);
        const LRESULT answer = SendMessage(r.target, WM_MOUSEACTIVATE, target_top, MAKELPARAM(r.hit, message));
        if ((answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) && IsWindow(target_top)) SetActiveWindow(target_top);
        // An eaten press returns before last_click_ is set, so it cannot become the first half of
        // a double click.
        if (answer == MA_ACTIVATEANDEAT || answer == static_cast<LRESULT>(kMaNoActivateAndEat)) return;
        if (!IsWindow(r.target)) return;
    }
    int which = down ? 1 : 2;
    if (down) {
        const bool twice = IsDoubleClick(r.target, button, time_ms, screen);
        // A client area sees double clicks only when its class asks for them.
        if (twice && (!r.client || WantsDoubleClicks(r.target))) which = 3;
        // A double click clears the record, so of three quick presses at 0, 200 and 400 ms the
        // second is the double and the third counts as a first again.
        last_click_ = twice ? Click{} : Click{r.target, button, time_ms, screen, true};
    }
    if (button == MouseButton::kLeft) {
        if (down) {
            last_left_ = PressRecord{r.target, screen, false, {}};
        } else {
            // The release is noted on the last left press whichever window it goes to.
            last_left_.released = true;
            last_left_.release_screen = screen;
        }
    }
    POINT at = screen;
    if (r.client) ScreenToClient(r.target, &at);
    // Non-client messages carry the hit code instead of the key flags, and their point stays in
    // screen coordinates.
    const WPARAM wParam = r.client ? KeyFlags(state) : static_cast<WPARAM>(r.hit);
    PostInput(r.target, ButtonMessage(button, r.client, which), wParam, Pack(at), screen);
}

void MouseRouter::Motion(HWND top, POINT screen, const PointerState& state) {
    const HWND captured = GetCapture();
    const HWND target = captured != 0 ? captured : TargetAt(top, screen);
    if (target == 0 || !IsWindowEnabled(TopLevelOf(target))) return;
    LRESULT hit = HTCLIENT;
    if (captured == 0) hit = SendMessage(target, WM_NCHITTEST, 0, Pack(screen));
    if (!IsWindow(target)) return;
    POINT at = screen;
    if (hit == HTCLIENT) {
        ScreenToClient(target, &at);
        PostInput(target, WM_MOUSEMOVE, KeyFlags(state), Pack(at), screen);
    } else {
        PostInput(target, WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), Pack(at), screen);
    }
}

}  // namespace win16::user
