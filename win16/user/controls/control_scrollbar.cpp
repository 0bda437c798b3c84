// The behaviour of scroll bars: arrows, shaft and thumb under the mouse
// (held arrows repeat), the keyboard when focused, and the functions that
// set the range and the position. A scroll bar only reports: WM_HSCROLL or
// WM_VSCROLL to its parent, the owner of the position moving the thumb.
#include <algorithm>
#include <map>

#include "user/controls/control_classes.h"
#include "user/controls/control_common.h"
#include "user/controls/control_draw.h"
#include "user/controls/control_scrollbar.h"
#include "user/controls/control_state.h"

namespace win16::user {
namespace {

// Turns mouse, timer and keyboard input on a scroll bar into messages to its parent, and keeps the
// range and position that the public functions read and write. A press records the held part in
// the window's ScrollState, moves and timer ticks work from that record, and the release clears it
// before the last reports. Input leaves the stored position alone: the parent answers a report by
// calling SetScrollPos, or the thumb returns to where it was when a drag ends.
constexpr UINT kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;
constexpr int kMaxRange = 32767;

WindowStates<ScrollState>& ScrollBars() {
    static WindowStates<ScrollState> states(kControlSerialOffset);
    return states;
}

bool IsVertical(HWND hwnd) { return (StyleOf(hwnd) & SBS_VERT) != 0; }

void Report(HWND hwnd, WORD code, int pos = 0) {
    // Only a child window reports, since for other windows GetParent gives the owner, if there is
    // one.
    if (!(StyleOf(hwnd) & WS_CHILD)) return;
    // The position travels as a 16-bit word beside the bar's handle, so a position of -1 arrives
    // as 65535 unless the parent reads it as signed.
    SendMessage(GetParent(hwnd), IsVertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, code,
                MAKELPARAM(static_cast<WORD>(pos), hwnd));
}

WORD CodeOf(ScrollPart part) {
    switch (part) {
        case ScrollPart::kLineUp: return SB_LINEUP;
        case ScrollPart::kLineDown: return SB_LINEDOWN;
        case ScrollPart::kPageUp: return SB_PAGEUP;
        case ScrollPart::kPageDown: return SB_PAGEDOWN;
        default: return SB_ENDSCROLL;
    }
}

int Along(const ScrollGeometry& g, POINT p) { return g.vertical ? p.y : p.x; }

LRESULT MouseDown(HWND hwnd, LPARAM lParam) {
    ScrollState* state = ScrollBars().Find(hwnd);
    if (state == nullptr || !IsWindowEnabled(hwnd) || (StyleOf(hwnd) & SBS_SIZEBOX)) return 0;
    const ScrollGeometry g = GeometryOf(hwnd, *state);
    const ScrollPart part = HitPart(g, PointFrom(lParam));
    if (part == ScrollPart::kNone) return 0;
    state->held = part;
    state->held_inside = true;
    SetCapture(hwnd);
    if ((StyleOf(hwnd) & WS_TABSTOP) && GetFocus() != hwnd) SetFocus(hwnd);
    // SetFocus runs window procedures that may destroy this bar, so the state is looked up again
    // before it is written.
    if ((state = ScrollBars().Find(hwnd)) == nullptr) return 0;
    if (part == ScrollPart::kThumb) {
        // The press point and the thumb's start are kept together, so that later moves shift the
        // thumb by the distance moved instead of jumping its edge to the mouse. HitPart answers
        // kThumb only when there is a thumb start, so it can be read here.
        state->drag_from = Along(g, PointFrom(lParam));
        state->drag_thumb_start = *g.thumb_start;
        state->track_pos = state->pos;
        RedrawNow(hwnd);
        return 0;
    }
    RedrawNow(hwnd);
    // The timer starts before the report because the parent's handler may run for long or destroy
    // the bar. The state is not touched after it.
    SetTimer(hwnd, kRepeatTimer, kFirstRepeatMs, nullptr);
    Report(hwnd, CodeOf(part));
    return 0;
}

LRESULT MouseMove(HWND hwnd, LPARAM lParam) {
    ScrollState* state = ScrollBars().Find(hwnd);
    if (state == nullptr || state->held == ScrollPart::kNone) return 0;
    const ScrollGeometry g = GeometryOf(hwnd, *state);
    const POINT p = PointFrom(lParam);
    if (state->held != ScrollPart::kThumb) {
        const bool inside = HitPart(g, p) == state->held;
        if (inside != state->held_inside) {
            state->held_inside = inside;
            RedrawNow(hwnd);
        }
        return 0;
    }
    // With a travel of 100 pixels, a range of 0 to 10 and a thumb starting at 16, a press at 20
    // dragged to 57 puts the start at 53. That is 37 pixels along the travel, which rounds to
    // position 4.
    const int pos = PositionAt(g, *state, state->drag_thumb_start + Along(g, p) - state->drag_from);
    if (state->track_pos == pos) return 0;
    // GeometryOf prefers the tracked position to the stored one, so the thumb follows the mouse
    // even if the parent ignores SB_THUMBTRACK.
    state->track_pos = pos;
    RedrawNow(hwnd);
    Report(hwnd, SB_THUMBTRACK, pos);
    return 0;
}

LRESULT MouseUp(HWND hwnd) {
    ScrollState* state = ScrollBars().Find(hwnd);
    if (state == nullptr || state->held == ScrollPart::kNone) return 0;
    // Both values are copied and the hold is cleared before capture is released and the parent is
    // told, so code run by those calls finds no press in progress.
    const ScrollPart part = state->held;
    const std::optional<int> track = state->track_pos;
    state->held = ScrollPart::kNone;
    state->track_pos.reset();
    KillTimer(hwnd, kRepeatTimer);
    if (GetCapture() == hwnd) ReleaseCapture();
    RedrawNow(hwnd);
    if (part == ScrollPart::kThumb && track) Report(hwnd, SB_THUMBPOSITION, *track);
    Report(hwnd, SB_ENDSCROLL);
    return 0;
}

// A held arrow or shaft repeats, quickly after the first pause.
LRESULT Repeat(HWND hwnd) {
    const ScrollState* state = ScrollBars().Find(hwnd);
    // A tick that comes after the release, or once the state is gone, only stops the timer.
    if (state == nullptr || state->held == ScrollPart::kNone || state->held == ScrollPart::kThumb) {
        KillTimer(hwnd, kRepeatTimer);
        return 0;
    }
    // Setting the same timer id replaces the running timer: the first tick comes after 400 ms,
    // later ones every 100 ms.
    SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
    const ScrollGeometry g = GeometryOf(hwnd, *state);
    // The cursor is asked for afresh because a timer message carries no mouse position, and the
    // thumb may have moved under a still mouse.
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(hwnd, &cursor);
    // A page step stops once the thumb has come under the mouse.
    if (state->held_inside && HitPart(g, cursor) == state->held) Report(hwnd, CodeOf(state->held));
    return 0;
}

std::optional<WORD> KeyCode(WPARAM key) {
    switch (key) {
        case VK_UP: case VK_LEFT: return SB_LINEUP;
        case VK_DOWN: case VK_RIGHT: return SB_LINEDOWN;
        case VK_PRIOR: return SB_PAGEUP;
        case VK_NEXT: return SB_PAGEDOWN;
        case VK_HOME: return SB_TOP;
        case VK_END: return SB_BOTTOM;
        default: return std::nullopt;
    }
}

LRESULT KeyDown(HWND hwnd, WPARAM key) {
    if (const std::optional<WORD> code = KeyCode(key); code && IsWindowEnabled(hwnd)) Report(hwnd, *code);
    return 0;
}

LRESULT KeyUp(HWND hwnd, WPARAM key) {
    if (KeyCode(key) && IsWindowEnabled(hwnd)) Report(hwnd, SB_ENDSCROLL);
    return 0;
}

void Focus(HWND hwnd, bool focused) {
    if (ScrollState* state = ScrollBars().Find(hwnd)) state->focused = focused;
    RedrawNow(hwnd);
    if (focused) ControlGotFocus(hwnd);
}

LRESULT Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    const HDC hdc = BeginPaint(hwnd, &ps);
    // BeginPaint and EndPaint run even without a state, since they validate the window; otherwise
    // WM_PAINT would keep coming.
    if (const ScrollState* state = ScrollBars().Find(hwnd); state != nullptr && hdc != 0) PaintScrollBar(hwnd, hdc, *state);
    EndPaint(hwnd, &ps);
    return 0;
}

// A window's own scroll bars (WS_HSCROLL, WS_VSCROLL) keep only their range
// and position here; the windows draw nothing of them.
struct WindowBar {
    int min = 0;
    int max = 100;
    int pos = 0;
};

WindowBar* FindWindowBar(HWND hwnd, int bar) {
    static std::map<std::pair<HWND, int>, WindowBar> bars;
    if (!IsWindow(hwnd) || (bar != SB_HORZ && bar != SB_VERT)) return nullptr;
    // The first lookup makes the entry, so a window that never set a range reads as 0 to 100 at
    // position 0.
    return &bars[{hwnd, bar}];
}

// Points into whichever record holds the values, so the public functions treat controls and window
// bars alike. The pointers are for use at once, as a control's state goes with its window.
struct Range {
    int* min;
    int* max;
    int* pos;
};

std::optional<Range> RangeOf(HWND hwnd, int bar) {
    if (bar == SB_CTL) {
        ScrollState* state = ScrollBars().Find(hwnd);
        if (state == nullptr) return std::nullopt;
        return Range{&state->min, &state->max, &state->pos};
    }
    WindowBar* window_bar = FindWindowBar(hwnd, bar);
    if (window_bar == nullptr) return std::nullopt;
    return Range{&window_bar->min, &window_bar->max, &window_bar->pos};
}

}  // namespace

LRESULT ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCCREATE:
            if (ScrollBars().Create(hwnd) == nullptr) return FALSE;
            return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_NCDESTROY:
            ScrollBars().Destroy(hwnd);
            return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        case WM_LBUTTONDOWN:
        // The second press of a quick pair can arrive as a double click; handling it as a press
        // makes each click on an arrow count.
        case WM_LBUTTONDBLCLK: return MouseDown(hwnd, lParam);
        case WM_MOUSEMOVE: return MouseMove(hwnd, lParam);
        case WM_LBUTTONUP: return MouseUp(hwnd);
        case WM_TIMER: return wParam == kRepeatTimer ? Repeat(hwnd) : 0;
        case WM_KEYDOWN: return KeyDown(hwnd, wParam);
        case WM_KEYUP: return KeyUp(hwnd, wParam);
        case WM_SETFOCUS: Focus(hwnd, true); return 0;
        case WM_KILLFOCUS: Focus(hwnd, false); return 0;
        case WM_ENABLE: RedrawNow(hwnd); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: return Paint(hwnd);
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace win16::user

using namespace win16::user;

int SetScrollPos(HWND hwnd, int fnBar, int nPos, BOOL fRedraw) {
    const std::optional<Range> range = RangeOf(hwnd, fnBar);
    if (!range) return 0;
    // The old position is read before it is overwritten. The upper limit is raised to at least the
    // minimum, as std::clamp needs: a range of 10 to 5 holds the position at 10.
    const int old = *range->pos;
    *range->pos = std::clamp(nPos, *range->min, std::max(*range->min, *range->max));
    if (fRedraw && fnBar == SB_CTL) RedrawNow(hwnd);
    return old;
}

int GetScrollPos(HWND hwnd, int fnBar) {
    const std::optional<Range> range = RangeOf(hwnd, fnBar);
    return range ? *range->pos : 0;
}

void SetScrollRange(HWND hwnd, int fnBar, int nMinPos, int nMaxPos, BOOL fRedraw) {
    const std::optional<Range> range = RangeOf(hwnd, fnBar);
    // A range of 0 to 32767 is accepted; -1 to 32767 is too wide and leaves range and position as
    // they were.
    if (!range || nMaxPos - nMinPos > kMaxRange) return;
    *range->min = nMinPos;
    *range->max = nMaxPos;
    *range->pos = std::clamp(*range->pos, nMinPos, std::max(nMinPos, nMaxPos));
    if (fRedraw && fnBar == SB_CTL) RedrawNow(hwnd);
}

void GetScrollRange(HWND hwnd, int fnBar, LPINT lpnMinPos, LPINT lpnMaxPos) {
    const std::optional<Range> range = RangeOf(hwnd, fnBar);
    if (lpnMinPos != nullptr) *lpnMinPos = range ? *range->min : 0;
    if (lpnMaxPos != nullptr) *lpnMaxPos = range ? *range->max : 0;
}
