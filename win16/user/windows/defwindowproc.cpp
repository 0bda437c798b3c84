// DefWindowProc: the default processing of Windows 3.1 that programs rely on.
#include "user/frame/caption_box.h"
#include "user/windows/context.h"
#include "user/frame/frame_paint.h"
#include "user/frame/metrics.h"
#include "user/frame/move_loop.h"
#include "user/frame/paint.h"
#include "user/frame/size_loop.h"
#include "user/menus/system_menu.h"
#include "user/dialogs/task_list.h"
#include "user/frame/text.h"
#include "user/windows/window_ops.h"

namespace win16::user {
namespace {

POINT PointFrom(LPARAM lParam) {
    return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// A sizing frame's edges (outside `inside`) size the window; near a
// corner, along either edge, they size it at the corner, as far in as a
// caption button is wide.
LRESULT SizingEdge(const RECT& window, const RECT& inside, POINT p) {
    const int corner = SystemMetric(SM_CXSIZE);
    const bool left = p.x < inside.left, right = p.x >= inside.right;
    const bool top = p.y < inside.top, bottom = p.y >= inside.bottom;
    const bool near_left = p.x < window.left + corner, near_right = p.x >= window.right - corner;
    const bool near_top = p.y < window.top + corner, near_bottom = p.y >= window.bottom - corner;
    if ((top && near_left) || (left && near_top)) return HTTOPLEFT;
    if ((top && near_right) || (right && near_top)) return HTTOPRIGHT;
    if ((bottom && near_left) || (left && near_bottom)) return HTBOTTOMLEFT;
    if ((bottom && near_right) || (right && near_bottom)) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
    return HTBORDER;
}

// The boxes at the caption's right end, which ends at `right`: maximize
// outermost, minimize inside it, as the frame draws them.
LRESULT CaptionButtonAt(DWORD style, int right, int x) {
    const int box = SystemMetric(SM_CXSIZE);
    if (style & WS_MAXIMIZEBOX) {
        if (x >= right - box) return HTMAXBUTTON;
        right -= box;
    }
    if ((style & WS_MINIMIZEBOX) && x >= right - box) return HTMINBUTTON;
    return HTCAPTION;
}

LRESULT HitTest(const Window& w, POINT p) {
    const RECT window = WindowRectOnScreen(w);
    if (!Inside(window, p)) return HTNOWHERE;
    if (w.Minimized()) return HTCAPTION;
    const RECT client = ClientAreaInWindow(w);
    const RECT client_on_screen{window.left + client.left, window.top + client.top, window.left + client.right,
                                window.top + client.bottom};
    if (Inside(client_on_screen, p)) return HTCLIENT;
    const bool sizing = (w.style & WS_THICKFRAME) && !w.Maximized();
    const RECT inside_frame{window.left + client.left, window.top + client.left, window.right - client.left,
                            window.bottom - client.left};
    if (sizing && !Inside(inside_frame, p)) return SizingEdge(window, inside_frame, p);
    if ((w.style & WS_CAPTION) == WS_CAPTION && p.y < client_on_screen.top && p.y >= window.top + client.left) {
        if ((w.style & WS_SYSMENU) && p.x < window.left + client.left + SystemMetric(SM_CXSIZE)) return HTSYSMENU;
        return CaptionButtonAt(w.style, window.right - client.left, p.x);
    }
    return HTBORDER;
}

// What the window's styles do not allow is refused, whoever asks.
LRESULT SysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    const UINT command = wParam & 0xFFF0;
    if (!SystemCommandAllowed(hwnd, command)) return 0;
    switch (command) {
        case SC_CLOSE:
            SendMessage(hwnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
            break;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            break;
        case SC_MOVE:
            TrackMove(hwnd, wParam, PointFrom(lParam));
            break;
        case SC_SIZE:
            if (IsIconic(hwnd) || IsZoomed(hwnd)) break;
            // A manager that sizes windows follows the pointer with its own
            // edges; elsewhere, and from the keyboard, USER does.
            if ((wParam & 0x000F) == 0 || !Screen().SizeByHost(hwnd, wParam & 0x000F)) {
                TrackSize(hwnd, static_cast<UINT>(wParam), PointFrom(lParam));
            }
            break;
        case SC_MOUSEMENU:
            TrackSystemMenu(hwnd, PointFrom(lParam));
            break;
        case SC_KEYMENU:
            TrackSystemMenu(hwnd, PointFrom(lParam), true);
            break;
        case SC_TASKLIST:
            RunTaskList(TopLevelOf(hwnd));
            break;
        default:
            break;
    }
    return 0;
}

// A press on the frame starts what that part of the frame does.
LRESULT NonClientButtonDown(HWND hwnd, WPARAM hit, LPARAM lParam) {
    switch (hit) {
        case HTCAPTION: return SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
        case HTSYSMENU: return SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU | HTSYSMENU, lParam);
        case HTMINBUTTON:
            TrackCaptionBox(hwnd, hit, SC_MINIMIZE);
            return 0;
        case HTMAXBUTTON:
            TrackCaptionBox(hwnd, hit, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE);
            return 0;
        default:
            if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT) {
                return SendMessage(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(SC_SIZE | (hit - HTLEFT + 1)), lParam);
            }
            return 0;
    }
}

// A double click opens an icon (WM_QUERYOPEN decides) and closes through
// the system menu box.
LRESULT NonClientDoubleClick(HWND hwnd, WPARAM hit, LPARAM lParam) {
    if (IsIconic(hwnd)) return SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, lParam);
    const Window* w = FindWindowObject(hwnd);
    if (hit == HTCAPTION && w != nullptr && (w->style & WS_MAXIMIZEBOX)) {
        return SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
    }
    if (hit == HTSYSMENU) return SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
    return 0;
}

void ReportPosition(HWND hwnd, const WINDOWPOS& wp) {
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr) return;
    if (!(wp.flags & SWP_NOMOVE)) {
        const POINT origin = ClientOrigin(*w);
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    }
    if (!(wp.flags & SWP_NOSIZE) && (w = FindWindowObject(hwnd)) != nullptr) {
        const RECT client = ClientAreaInWindow(*w);
        const WPARAM kind = w->Minimized() ? SIZE_MINIMIZED : w->Maximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessage(hwnd, WM_SIZE, kind, MAKELPARAM(client.right - client.left, client.bottom - client.top));
    }
}

// Alt+F4 closes the window, as the system menu says; Alt+Space opens that
// menu, an icon's too.
LRESULT SysKeyDown(HWND hwnd, WPARAM key, LPARAM lParam) {
    const bool alt = (lParam & (1L << 29)) != 0;
    if (alt && key == VK_F4) PostMessage(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
    if (alt && key == VK_SPACE) {
        POINT cursor;
        GetCursorPos(&cursor);
        SendMessage(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, MAKELPARAM(cursor.x, cursor.y));
    }
    return 0;
}

// Shift+F10 and the context-menu key open an icon's menu as Alt+Space
// does, which window managers keep for their own.
LRESULT ContextMenu(HWND hwnd) {
    const HWND top = TopLevelOf(hwnd);
    if (!IsIconic(top)) return 0;
    POINT cursor;
    GetCursorPos(&cursor);
    SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, MAKELPARAM(cursor.x, cursor.y));
    return 0;
}

}  // namespace
}  // namespace win16::user

using namespace win16::user;

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (DefaultHandler handler = GetDefaultHandler(msg)) return handler(hwnd, msg, wParam, lParam);
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr) return 0;
    switch (msg) {
        case WM_NCCREATE: {
            const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
            if (cs != nullptr && cs->lpszName != nullptr && !IS_INTRESOURCE(cs->lpszName)) StoreWindowText(hwnd, cs->lpszName);
            return TRUE;
        }
        case WM_SETTEXT:
            StoreWindowText(hwnd, FromProgram(reinterpret_cast<LPCSTR>(lParam)));
            return TRUE;
        case WM_GETTEXT:
            return CopyToBuffer(w->text, reinterpret_cast<LPSTR>(lParam), wParam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(w->text.size());
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_SYSCOMMAND:
            return SysCommand(hwnd, wParam, lParam);
        case WM_CONTEXTMENU:
            return ContextMenu(hwnd);
        case WM_NCHITTEST:
            return HitTest(*w, POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))});
        case WM_NCLBUTTONDOWN:
            return NonClientButtonDown(hwnd, wParam, lParam);
        case WM_NCLBUTTONDBLCLK:
            return NonClientDoubleClick(hwnd, wParam, lParam);
        case WM_NCPAINT:
            PaintNonClient(hwnd, CaptionActive(hwnd));
            return 0;
        case WM_NCACTIVATE:
            PaintNonClient(hwnd, wParam != FALSE);
            return TRUE;
        case WM_QUERYOPEN:
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_QUERYDRAGICON:
            return 0;
        case WM_MOUSEACTIVATE:
            return MA_ACTIVATE;
        case WM_ERASEBKGND:
            // The class brush paints the background once GDI provides the
            // painting; without it, say whether there was one to paint.
            return w->window_class != nullptr && w->window_class->info.hbrBackground != 0 ? 1 : 0;
        case WM_PAINT:
            TakeUpdate(hwnd);
            return 0;
        case WM_WINDOWPOSCHANGED:
            if (lParam != 0) ReportPosition(hwnd, *reinterpret_cast<const WINDOWPOS*>(lParam));
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && HIWORD(lParam) == 0) SetFocus(hwnd);
            return 0;
        case WM_SYSKEYDOWN:
            return SysKeyDown(hwnd, wParam, lParam);
        case WM_MOUSEWHEEL:
            // A control that does not scroll hands the wheel to its parent.
            return w->IsChild() ? SendMessage(w->parent, WM_MOUSEWHEEL, wParam, lParam) : 0;
        case WM_KEYDOWN:
            TaskListKey(hwnd, wParam);
            return 0;
        default:
            return 0;
    }
}
