/*
 * Keeps what a window still has to repaint as one client rectangle and an erase flag, and gets it
 * painted. Invalidate grows that state, TakeUpdate hands it over and empties it, and DeliverPaint
 * calls the window procedure and empties the state itself if nobody took it. A count of takes kept
 * in the window tells DeliverPaint which case it has. A separate table, keyed by message, holds
 * the default handlers.
 */
#include "user/frame/paint.h"

#include <algorithm>
#include <map>

#include "user/windows/context.h"
#include "user/frame/metrics.h"
#include "user/windows/window_ops.h"

namespace win16::user {
namespace {

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// An empty rectangle is left out, or its zeros would stretch the result to the origin. Otherwise
// this is the bounding box: {0,0,10,10} and {20,20,30,30} give {0,0,30,30}, so the area between
// them is repainted too.
RECT Union(const RECT& a, const RECT& b) {
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

bool Contains(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right && outer.bottom >= inner.bottom;
}

RECT ClientBounds(const Window& w) {
    const RECT client = ClientAreaInWindow(w);
    return RECT{0, 0, client.right - client.left, client.bottom - client.top};
}

// Built on first use, since window_dc.cpp registers its handlers during static initialisation,
// when a plain global here might not be constructed yet.
std::map<UINT, DefaultHandler>& Handlers() {
    static std::map<UINT, DefaultHandler> handlers;
    return handlers;
}

void Invalidate(HWND hwnd, const RECT* rect, bool erase) {
    Window* w = FindWindowObject(hwnd);
    if (w == nullptr) return;
    const RECT bounds = ClientBounds(*w);
    RECT area = rect == nullptr ? bounds : *rect;
    // A rectangle wholly outside comes out inverted and is dropped below: 120 to 150 in a client
    // 100 wide becomes 120 to 100.
    area = RECT{std::max(area.left, bounds.left), std::max(area.top, bounds.top), std::min(area.right, bounds.right),
                std::min(area.bottom, bounds.bottom)};
    if (IsEmpty(area)) return;
    // An erase once asked for stays until the state is cleared, even if later calls do not ask.
    Ctx().windows.SetUpdate(*w, UpdateState{Union(w->update.rect, area), w->update.erase || erase});
}

// A child of a minimized window: not on the screen until the icon opens.
bool InsideIcon(const Window& w) {
    const Window* up = &w;
    while (up->IsChild()) {
        up = FindWindowObject(up->parent);
        if (up == nullptr) return false;
        if (up->Minimized()) return true;
    }
    return false;
}

}  // namespace

void InvalidateAll(HWND hwnd, bool erase) { Invalidate(hwnd, nullptr, erase); }

PaintRequest TakeUpdate(HWND hwnd) {
    Window* w = FindWindowObject(hwnd);
    if (w == nullptr) return {};
    const PaintRequest request{w->update.rect, w->update.erase};
    Ctx().windows.SetUpdate(*w, UpdateState{});
    // DeliverPaint compares this count and not the rectangle, because a procedure may invalidate
    // the window again after BeginPaint, and that new area must survive.
    ++w->update_takes;
    return request;
}

bool NeedsPaint(HWND hwnd) {
    const Window* w = FindWindowObject(hwnd);
    return w != nullptr && !IsEmpty(w->update.rect);
}

LRESULT DeliverPaint(HWND hwnd, WNDPROC proc, WPARAM wParam, LPARAM lParam) {
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr || proc == nullptr) return 0;
    const unsigned takes = w->update_takes;
    const LRESULT result = proc(hwnd, WM_PAINT, wParam, lParam);
    // Looked up again, as the procedure may have destroyed the window.
    if ((w = FindWindowObject(hwnd)) != nullptr && w->update_takes == takes) TakeUpdate(hwnd);
    return result;
}

void SetDefaultHandler(UINT msg, DefaultHandler handler) {
    if (handler == nullptr) {
        Handlers().erase(msg);
    } else {
        Handlers()[msg] = handler;
    }
}

DefaultHandler GetDefaultHandler(UINT msg) {
    const auto it = Handlers().find(msg);
    return it == Handlers().end() ? nullptr : it->second;
}

}  // namespace win16::user

using namespace win16::user;

void InvalidateRect(HWND hwnd, const RECT* lprc, BOOL fErase) {
    if (hwnd == 0) {
        for (HWND top : Ctx().windows.TopLevel()) Invalidate(top, nullptr, fErase != FALSE);
        return;
    }
    Invalidate(hwnd, lprc, fErase != FALSE);
}

// A part of the update area cannot be cut out of the one rectangle kept, so
// validating part of it leaves it all to be painted.
void ValidateRect(HWND hwnd, const RECT* lprc) {
    Window* w = FindWindowObject(hwnd);
    if (w == nullptr) return;
    if (lprc == nullptr || Contains(*lprc, w->update.rect)) Ctx().windows.SetUpdate(*w, UpdateState{});
}

void UpdateWindow(HWND hwnd) {
    const Window* w = FindWindowObject(hwnd);
    // A window that cannot be seen keeps its update state, so the area is still due later.
    if (w == nullptr || !IsWindowVisible(hwnd) || !NeedsPaint(hwnd) || InsideIcon(*w)) return;
    DeliverPaint(hwnd, w->proc, 0, 0);
}

BOOL GetUpdateRect(HWND hwnd, LPRECT lprc, BOOL fErase) {
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr) return FALSE;
    if (lprc != nullptr) *lprc = w->update.rect;
    return IsEmpty(w->update.rect) ? FALSE : TRUE;
}
