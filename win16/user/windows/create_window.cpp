// CreateWindow and DestroyWindow.
#include <memory>

#include "user/windows/context.h"
#include "user/frame/metrics.h"
#include "user/windows/remote_windows.h"
#include "user/windows/window_look.h"
#include "user/windows/window_ops.h"
#include "win16/kernel.h"

namespace win16::user {
namespace {

// Where CW_USEDEFAULT puts successive overlapped windows.
RECT DefaultPlacement(int x, int y, int cx, int cy) {
    int& cascade = Ctx().cascade;
    const ScreenSize screen = Screen().Screen();
    if (x == CW_USEDEFAULT) {
        const int step = SystemMetric(SM_CYCAPTION) + SystemMetric(SM_CYFRAME);
        x = y = step * (cascade++ % 8);
    }
    if (cx == CW_USEDEFAULT) {
        cx = screen.cx * 3 / 4;
        cy = screen.cy * 3 / 4;
    }
    return RECT{x, y, x + cx, y + cy};
}

std::unique_ptr<Window> NewWindow(WindowClass& cls, DWORD ex_style, DWORD style, RECT rect, HWND parent, HMENU menu,
                                  HINSTANCE instance) {
    auto w = std::make_unique<Window>();
    w->window_class = &cls;
    w->proc = cls.info.lpfnWndProc;
    // The state bits are earned through ShowWindow once the window exists.
    w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    if (!(style & (WS_CHILD | WS_POPUP))) w->style |= WS_CLIPSIBLINGS | WS_CAPTION;
    w->ex_style = ex_style;
    w->instance = instance;
    w->task = GetCurrentTask();
    if (style & WS_CHILD) {
        w->parent = parent;
    } else if (parent != Ctx().desktop) {
        w->owner = TopLevelOf(parent);
    }
    w->id_or_menu = menu;
    w->rect = rect;
    w->normal_rect = rect;
    w->extra.assign(static_cast<size_t>(cls.info.cbWndExtra), 0);
    return w;
}

// Frees what the window holds and its handle, without a message.
void Release(HWND hwnd) {
    UserContext& ctx = Ctx();
    Window* w = ctx.windows.Find(hwnd);
    if (w == nullptr) return;
    while (!w->children.empty()) Release(w->children.front());
    ctx.timers.KillAllOf(hwnd);
    ctx.queue.Purge(hwnd);
    if (w->system_menu != 0) ctx.menus.Destroy(w->system_menu);
    if (!w->IsChild() && w->id_or_menu != 0) ctx.menus.Destroy(w->id_or_menu);
    if (w->window_class != nullptr) --w->window_class->windows;
    if (ctx.activation.active == hwnd) ctx.activation.active = 0;
    if (ctx.activation.focus == hwnd) ctx.activation.focus = 0;
    ctx.presentation->WindowDestroyed(hwnd);
    ctx.windows.Remove(hwnd);
}

void NotifyParent(HWND hwnd, UINT event) {
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr || !w->IsChild() || (w->ex_style & WS_EX_NOPARENTNOTIFY)) return;
    SendMessage(w->parent, WM_PARENTNOTIFY, static_cast<WPARAM>(event), MAKELPARAM(hwnd, w->id_or_menu));
}

void ReportFirstPlacement(HWND hwnd) {
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr) return;
    const RECT client = ClientAreaInWindow(*w);
    const POINT origin = ClientOrigin(*w);
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

void ApplyInitialState(HWND hwnd, DWORD style) {
    const Placement placement = (style & WS_MINIMIZE)   ? Placement::kMinimized
                                : (style & WS_MAXIMIZE) ? Placement::kMaximized
                                                        : Placement::kNormal;
    if (!(style & WS_VISIBLE)) {
        if (placement != Placement::kNormal) ChangePlacement(hwnd, placement, SWP_NOACTIVATE);
        return;
    }
    ShowWindow(hwnd, placement == Placement::kMinimized   ? SW_SHOWMINIMIZED
                     : placement == Placement::kMaximized ? SW_SHOWMAXIMIZED
                                                          : SW_SHOW);
}

}  // namespace

HWND TopLevelOf(HWND hwnd) {
    const Window* w = FindWindowObject(hwnd);
    while (w != nullptr && w->IsChild()) w = FindWindowObject(w->parent);
    return w == nullptr ? 0 : w->handle;
}

}  // namespace win16::user

using namespace win16::user;

HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hwndParent, HMENU hmenu, HINSTANCE hinst, void* lpvParam) {
    UserContext& ctx = Ctx();
    WindowClass* cls = ctx.classes.Find(lpszClassName, hinst);
    if (cls == nullptr) return 0;
    const bool child = (dwStyle & WS_CHILD) != 0;
    if ((child || hwndParent != 0) && FindWindowObject(hwndParent) == nullptr) return 0;
    RECT placed{};
    if (child || (dwStyle & WS_POPUP)) {
        const int left = x == CW_USEDEFAULT ? 0 : x;
        const int top = y == CW_USEDEFAULT ? 0 : y;
        placed = RECT{left, top, left + (nWidth == CW_USEDEFAULT ? 0 : nWidth), top + (nHeight == CW_USEDEFAULT ? 0 : nHeight)};
    } else {
        placed = DefaultPlacement(x, y, nWidth, nHeight);
    }
    const HWND hwnd = ctx.windows.Add(NewWindow(*cls, dwExStyle, dwStyle, placed, hwndParent, hmenu, hinst));
    if (hwnd == 0) return 0;
    ++cls->windows;
    ctx.presentation->WindowCreated(hwnd, LookOf(hwnd));

    CREATESTRUCT cs{lpvParam, hinst, hmenu, hwndParent, placed.bottom - placed.top, placed.right - placed.left,
                    placed.top, placed.left, static_cast<LONG>(dwStyle), lpszWindowName, lpszClassName, dwExStyle};
    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        SendMessage(hwnd, WM_NCDESTROY, 0, 0);
        Release(hwnd);
        return 0;
    }
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return 0;
    }
    if (!IsLocalWindow(hwnd)) return 0;
    ReportFirstPlacement(hwnd);
    NotifyParent(hwnd, WM_CREATE);
    ApplyInitialState(hwnd, dwStyle);
    if (!child) NotifyOwnTopLevelChanged();
    return IsLocalWindow(hwnd) ? hwnd : 0;
}

HWND CreateWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y, int nWidth, int nHeight,
                  HWND hwndParent, HMENU hmenu, HINSTANCE hinst, void* lpvParam) {
    return CreateWindowEx(0, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight, hwndParent, hmenu, hinst,
                          lpvParam);
}

BOOL IsWindow(HWND hwnd) { return FindWindowObject(hwnd) != nullptr || RemoteFor(hwnd) != nullptr; }

// WM_DESTROY reaches the window while its children still exist; they are
// then destroyed one by one, and WM_NCDESTROY comes last, after them. Owned
// windows go before their owner. The handle is invalid on return.
BOOL DestroyWindow(HWND hwnd) {
    UserContext& ctx = Ctx();
    Window* w = FindWindowObject(hwnd);
    if (w == nullptr || hwnd == ctx.desktop) return FALSE;
    if (w->destroying) return TRUE;
    w->destroying = true;

    for (HWND owned : ctx.windows.OwnedBy(hwnd)) DestroyWindow(owned);
    if ((w = FindWindowObject(hwnd)) == nullptr) return TRUE;
    if (w->Visible()) {
        w->style &= ~WS_VISIBLE;
        ctx.presentation->WindowChanged(hwnd, WindowChange::kHidden, LookOf(hwnd));
    }
    if (ctx.activation.active == hwnd) ActivateNextAfter(hwnd);
    ReleaseFocusFrom(hwnd);
    NotifyParent(hwnd, WM_DESTROY);

    SendMessage(hwnd, WM_DESTROY, 0, 0);
    // Children made during WM_DESTROY go too; each pass takes the list anew.
    for (int pass = 0; pass < 8; ++pass) {
        w = FindWindowObject(hwnd);
        if (w == nullptr || w->children.empty()) break;
        const std::vector<HWND> children = w->children;
        for (HWND child : children) DestroyWindow(child);
    }
    if (IsLocalWindow(hwnd)) SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    const bool top_level = (w = FindWindowObject(hwnd)) != nullptr && !w->IsChild();
    Release(hwnd);
    if (top_level) NotifyOwnTopLevelChanged();
    return TRUE;
}
