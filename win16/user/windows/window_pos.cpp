// Where windows are: SetWindowPos and its relatives, and the rectangles.
#include "user/windows/context.h"
#include "user/frame/metrics.h"
#include "user/windows/window_look.h"
#include "user/windows/window_ops.h"

namespace win16::user {
namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

bool RaisesToTop(HWND insert_after) {
    return insert_after == HWND_TOP || insert_after == HWND_TOPMOST || insert_after == HWND_NOTOPMOST;
}

// Fills in what the flags keep and what an icon cannot change.
void Complete(const Window& w, WINDOWPOS& wp) {
    if (wp.flags & SWP_NOMOVE) {
        wp.x = w.rect.left;
        wp.y = w.rect.top;
    }
    if (wp.flags & SWP_NOSIZE) {
        wp.cx = Width(w.rect);
        wp.cy = Height(w.rect);
    }
    // Comes last so that it overrides both the request and SWP_NOSIZE: an icon asked to be 300 by
    // 200 still gets kIconWindowSize each way.
    if (w.Minimized()) wp.cx = wp.cy = kIconWindowSize;
}

// Only HWND_TOPMOST and HWND_NOTOPMOST touch the topmost bit; HWND_TOP or a window handle leaves
// it as it was. Raises of top-level windows go through RaiseTopLevel, which may stop beneath a
// waiting modal box.
void Restack(Window& w, HWND insert_after) {
    if (insert_after == HWND_TOPMOST) w.ex_style |= WS_EX_TOPMOST;
    if (insert_after == HWND_NOTOPMOST) w.ex_style &= ~WS_EX_TOPMOST;
    if (RaisesToTop(insert_after) && !w.IsChild()) {
        RaiseTopLevel(w.handle);
        return;
    }
    Ctx().windows.Restack(w.handle, insert_after);
    if (RaisesToTop(insert_after)) Screen().WindowRaised(w.handle, LookOf(w.handle));
}

// Shows or hides per SWP_SHOWWINDOW / SWP_HIDEWINDOW; the change, if any.
std::optional<WindowChange> ApplyVisibility(Window& w, UINT flags) {
    if ((flags & SWP_SHOWWINDOW) && !w.Visible()) {
        w.style |= WS_VISIBLE;
        return WindowChange::kShown;
    }
    if ((flags & SWP_HIDEWINDOW) && w.Visible()) {
        w.style &= ~WS_VISIBLE;
        return WindowChange::kHidden;
    }
    return std::nullopt;
}

// What a request changed about the window.
struct PosChange {
    bool moved = false;
    bool sized = false;
    std::optional<WindowChange> shown;
};

// Works on the window and the screen without sending it a position message. For a window at (10,
// 20) sized 100 by 50 and a request of (10, 20) with 120 by 50, moved stays false, sized becomes
// true and the rectangle becomes {10, 20, 130, 70}.
PosChange ApplyPlacement(Window& w, const WINDOWPOS& wp) {
    PosChange change;
    const RECT old = w.rect;
    change.moved = wp.x != old.left || wp.y != old.top;
    // A change of state counts as a new size even when the size stays.
    change.sized = wp.cx != Width(old) || wp.cy != Height(old) || (wp.flags & SWP_FRAMECHANGED);
    w.rect = RECT{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
    // Each state keeps its own place: an icon updates icon_position, a normal window normal_rect.
    // A maximized window updates neither, so its normal rectangle is still there to restore.
    if (w.Minimized()) {
        w.icon_position = POINT{wp.x, wp.y};
    } else if (!w.Maximized()) {
        w.normal_rect = w.rect;
    }
    if (!(wp.flags & SWP_NOZORDER)) Restack(w, wp.hwndInsertAfter);
    change.shown = ApplyVisibility(w, wp.flags);
    // Reported after stacking and visibility are settled, so both reports carry the final look;
    // the placement goes out before the showing or hiding.
    if (change.moved || change.sized) Screen().WindowChanged(w.handle, WindowChange::kPlacement, LookOf(w.handle));
    if (change.shown) Screen().WindowChanged(w.handle, *change.shown, LookOf(w.handle));
    return change;
}

// Activation and focus follow; each step may run window procedures.
void ApplyActivation(HWND hwnd, const PosChange& change, UINT flags) {
    if (change.shown == WindowChange::kHidden) {
        if (Ctx().activation.active == hwnd) ActivateNextAfter(hwnd);
        ReleaseFocusFrom(hwnd);
    }
    // Looked up afresh, because the procedures run while another window was activated may have
    // destroyed this one.
    const Window* w = FindWindowObject(hwnd);
    // A raise that stopped beneath a box waiting for its answer leaves the
    // keyboard with the box.
    if (w != nullptr && !(flags & SWP_NOACTIVATE) && !w->IsChild() && w->Visible() && NewerModalAbove(hwnd) == 0)
        Activate(hwnd);
}

}  // namespace

// Runs a request in a fixed order: ask the window, apply the placement, settle activation,
// repaint, let the icon title follow, then tell the window. Any message may destroy the window, so
// it is looked up again after the steps that can run its procedure.
bool ApplyWindowPos(const WINDOWPOS& request) {
    const HWND hwnd = request.hwnd;
    Window* w = FindWindowObject(hwnd);
    if (w == nullptr || hwnd == Ctx().desktop) return false;
    WINDOWPOS wp = request;
    Complete(*w, wp);
    // The window procedure gets a pointer to the working copy and may change the position, size or
    // flags before they are applied; the caller's request stays untouched.
    SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if ((w = FindWindowObject(hwnd)) == nullptr) return false;
    // Done a second time because the handler may have changed the flags or the size. The first
    // pass let it see real coordinates in place of the fields the flags say to ignore.
    Complete(*w, wp);

    const PosChange change = ApplyPlacement(*w, wp);
    ApplyActivation(hwnd, change, wp.flags);
    // The placement was already applied, so a window that dies from here on still counts as
    // success.
    if ((w = FindWindowObject(hwnd)) == nullptr) return true;
    // A mere move needs no painting by the window; showing, resizing or SWP_FRAMECHANGED does.
    if (w->Visible() && (change.shown || change.sized)) {
        InvalidateAll(hwnd, true);
        if (!w->IsChild()) SendMessage(hwnd, WM_NCPAINT, 1, 0);
    }
    if ((w = FindWindowObject(hwnd)) == nullptr) return true;
    FollowIcon(hwnd);

    // Tells the window what really changed: a request for the position it already had arrives with
    // SWP_NOMOVE added, even if the caller did not set it.
    WINDOWPOS done = wp;
    if (!change.moved) done.flags |= SWP_NOMOVE;
    if (!change.sized) done.flags |= SWP_NOSIZE;
    SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
    return true;
}

}  // namespace win16::user

using namespace win16::user;

BOOL SetWindowPos(HWND hwnd, HWND hwndInsertAfter, int x, int y, int cx, int cy, UINT fuFlags) {
    return ApplyWindowPos(WINDOWPOS{hwnd, hwndInsertAfter, x, y, cx, cy, fuFlags}) ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hwnd, int nLeft, int nTop, int nWidth, int nHeight, BOOL fRepaint) {
    // SWP_NOZORDER makes the HWND_TOP passed below irrelevant, so the stacking stays.
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (fRepaint ? 0 : SWP_NOREDRAW);
    return SetWindowPos(hwnd, HWND_TOP, nLeft, nTop, nWidth, nHeight, flags);
}

// SWP_NOACTIVATE is left out on purpose of the flags, so a visible top-level window is also
// activated unless a newer modal box holds it back.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

void GetWindowRect(HWND hwnd, LPRECT lprc) {
    if (lprc == nullptr) return;
    const Window* w = FindWindowObject(hwnd);
    *lprc = w == nullptr ? RECT{} : WindowRectOnScreen(*w);
}

void GetClientRect(HWND hwnd, LPRECT lprc) {
    if (lprc == nullptr) return;
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr) {
        *lprc = RECT{};
        return;
    }
    // The area is relative to the window and is shifted to start at zero: {4, 23, 204, 173} gives
    // {0, 0, 200, 150}.
    const RECT client = ClientAreaInWindow(*w);
    *lprc = RECT{0, 0, Width(client), Height(client)};
}

void ClientToScreen(HWND hwnd, LPPOINT lppt) {
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr || lppt == nullptr) return;
    const POINT parent = ParentOriginOnScreen(*w);
    const POINT origin = ClientOrigin(*w);
    // With a parent origin of (100, 50) and a client origin of (14, 33), client point (5, 5)
    // becomes (119, 88) on the screen. ScreenToClient subtracts the same sum, so the two must stay
    // in step.
    lppt->x += parent.x + origin.x;
    lppt->y += parent.y + origin.y;
}

void ScreenToClient(HWND hwnd, LPPOINT lppt) {
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr || lppt == nullptr) return;
    const POINT parent = ParentOriginOnScreen(*w);
    const POINT origin = ClientOrigin(*w);
    lppt->x -= parent.x + origin.x;
    lppt->y -= parent.y + origin.y;
}

void AdjustWindowRectEx(LPRECT lprc, DWORD dwStyle, BOOL fMenu, DWORD dwExStyle) {
    if (lprc == nullptr) return;
    // Scroll bars lie inside the client area as Windows counts it here.
    const FrameInsets in = InsetsFor(dwStyle & ~(WS_VSCROLL | WS_HSCROLL), dwExStyle, fMenu != FALSE);
    // Grows a client rectangle outward into a window rectangle: {0, 0, 200, 100} with insets of 4,
    // 23, 4 and 4 becomes {-4, -23, 204, 104}.
    lprc->left -= in.left;
    lprc->top -= in.top;
    lprc->right += in.right;
    lprc->bottom += in.bottom;
}

void AdjustWindowRect(LPRECT lprc, DWORD dwStyle, BOOL fMenu) { AdjustWindowRectEx(lprc, dwStyle, fMenu, 0); }
