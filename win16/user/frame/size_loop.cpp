/*
 * Runs the loop that sizes a window by its frame, with the mouse or the arrow keys. TrackSize
 * reads the mode from the command, then hands messages to TakeInput until FollowMouse or FollowKey
 * changes the state or the window is gone. Both work on one Sizing, whose offset is the total
 * distance since the start; SizeTo applies it to the original rectangle and places the window at
 * once.
 */
#include "user/frame/size_loop.h"

#include <algorithm>

#include "user/windows/context.h"
#include "user/dialogs/modal_loop.h"
#include "user/frame/move_loop.h"
#include "user/windows/window_ops.h"

namespace win16::user {
namespace {

enum class SizeState { kTracking, kDone, kCancelled };

// Which sides an edge of SC_SIZE's low bits moves.
struct Sides {
    bool left = false, right = false, top = false, bottom = false;
};

// Corners set two sides, so 4 moves left and top together. A value outside 1 to 8 moves nothing.
Sides SidesOf(UINT edge) {
    switch (edge) {
        case 1: return Sides{true, false, false, false};
        case 2: return Sides{false, true, false, false};
        case 3: return Sides{false, false, true, false};
        case 4: return Sides{true, false, true, false};
        case 5: return Sides{false, true, true, false};
        case 6: return Sides{false, false, false, true};
        case 7: return Sides{true, false, false, true};
        case 8: return Sides{false, true, false, true};
        default: return Sides{};
    }
}

struct Sizing {
    HWND hwnd = 0;
    bool by_mouse = false;
    UINT edge = 0;    // none yet: the keyboard's first arrow picks it
    POINT start{};    // where the pointer was when the sizing began
    POINT offset{};   // how far the edge has gone since
    RECT original{};
    SizeState state = SizeState::kTracking;
};

// The original rectangle with the edge moved, no smaller than a window may be.
RECT SizedRect(const Sizing& s) {
    const Sides sides = SidesOf(s.edge);
    const int min_cx = GetSystemMetrics(SM_CXMINTRACK), min_cy = GetSystemMetrics(SM_CYMINTRACK);
    RECT r = s.original;
    // The side that moves is held back by the one opposite, which stays put. With left 100, right
    // 300, a minimum of 120 and an offset of 150, left becomes min(250, 180) = 180 and the width
    // stays 120.
    if (sides.left) r.left = std::min(r.left + s.offset.x, r.right - min_cx);
    if (sides.right) r.right = std::max(r.right + s.offset.x, r.left + min_cx);
    if (sides.top) r.top = std::min(r.top + s.offset.y, r.bottom - min_cy);
    if (sides.bottom) r.bottom = std::max(r.bottom + s.offset.y, r.top + min_cy);
    return r;
}

void Place(HWND hwnd, const RECT& r) {
    SetWindowPos(hwnd, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The offset replaces the old one and is not added to it, so rounding or clamping on the way never
// builds up.
void SizeTo(Sizing& s, POINT offset) {
    s.offset = offset;
    if (s.edge != 0) Place(s.hwnd, SizedRect(s));
}

void FollowMouse(Sizing& s, const MSG& message) {
    switch (message.message) {
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
        case WM_LBUTTONUP:
        case WM_NCLBUTTONUP:
            if (s.by_mouse) {
                // Where the pointer is now: a message's client coordinates
                // were taken before the sizing moved the client area.
                POINT p;
                GetCursorPos(&p);
                SizeTo(s, POINT{p.x - s.start.x, p.y - s.start.y});
            }
            // The release is handled after the placing above, so the point of release counts as
            // the last position.
            if (s.by_mouse && (message.message == WM_LBUTTONUP || message.message == WM_NCLBUTTONUP)) s.state = SizeState::kDone;
            break;
        case WM_LBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
            // When the keyboard sizes the window, a button press ends the loop and keeps the size
            // reached.
            if (!s.by_mouse) s.state = SizeState::kDone;
            break;
        default:
            break;
    }
}

UINT EdgeOfArrow(WPARAM vk) {
    switch (vk) {
        case VK_LEFT: return 1;
        case VK_RIGHT: return 2;
        case VK_UP: return 3;
        default: return 6;
    }
}

// Esc cancels in both modes, while Enter and the arrows count only for the keyboard.
void FollowKey(Sizing& s, WPARAM vk) {
    if (vk == VK_ESCAPE) {
        s.state = SizeState::kCancelled;
    } else if (vk == VK_RETURN && !s.by_mouse) {
        s.state = SizeState::kDone;
    } else if (const std::optional<POINT> step = ArrowStep(vk); step && !s.by_mouse) {
        // The first arrow picks the edge and moves it in the same press. Later arrows across that
        // edge change the offset but no side: after Right, Up alters only y, which edge 2 ignores.
        if (s.edge == 0) s.edge = EdgeOfArrow(vk);
        SizeTo(s, POINT{s.offset.x + step->x, s.offset.y + step->y});
    }
}

bool TakeInput(Sizing& s, const MSG& message) {
    return TakeTrackingInput(
        message, [&](const MSG& m) { FollowMouse(s, m); }, [&](WPARAM vk) { FollowKey(s, vk); });
}

}  // namespace

void TrackSize(HWND hwnd, UINT command, POINT) {
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr || !(w->style & WS_THICKFRAME)) return;
    Sizing s;
    s.hwnd = hwnd;
    // The low four bits choose the mode: 0xF008 gives edge 8 and the mouse, 0xF000 gives 0 and the
    // keyboard.
    s.edge = command & 0x000F;
    s.by_mouse = s.edge != 0;
    GetWindowRect(hwnd, &s.original);
    const PressRecord press = Ctx().mouse.LastLeftPress();
    if (!s.by_mouse) {
        GetCursorPos(&s.start);
    } else if (!PressOf(hwnd, press)) {
        return;
    } else {
        s.start = press.screen;
        // The button came up before the program got round to the press.
        if (press.released) {
            // The whole drag is applied in one step: pressed at (200,100) and released at
            // (230,90), the offset is (30,-10). No loop follows, since the release it would wait
            // for has already happened.
            SizeTo(s, POINT{press.release_screen.x - s.start.x, press.release_screen.y - s.start.y});
            return;
        }
    }
    SetCapture(hwnd);
    Screen().HoldPointer(hwnd);
    RunModalLoop([&] { return s.state != SizeState::kTracking || !IsWindow(hwnd); },
                 [&](MSG& message) { return TakeInput(s, message); });
    Screen().ReleasePointer();
    // The capture may have passed to another window meanwhile, and is then left alone.
    if (GetCapture() == hwnd) ReleaseCapture();
    // Any end other than kDone restores the old rectangle, not just Esc.
    if (s.state != SizeState::kDone && IsWindow(hwnd)) Place(hwnd, s.original);
}

}  // namespace win16::user
