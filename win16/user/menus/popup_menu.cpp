#include "user/menus/popup_menu.h"

#include <algorithm>
#include <memory>

#include "user/windows/context.h"
#include "user/controls/control_classes.h"
#include "user/dialogs/modal_loop.h"
#include "user/menus/popup_menu_view.h"
#include "user/frame/window_surface.h"

namespace win16::user {
namespace {

// The one menu that tracks at a time.
struct OpenMenu {
    HWND owner = 0;
    HWND window = 0;
    HMENU menu = 0;
    PopupMenuView view;
    std::optional<UINT> choice;
    bool press_left_it = false;  // a press outside closed it: the press goes on
};

OpenMenu*& Tracking() {
    static OpenMenu* open = nullptr;
    return open;
}

// Above an icon (icons sit at the bottom of the screen), below it when there
// is no room; at the point for any other window; always on the screen.
POINT MenuOrigin(HWND owner, POINT at, SIZE menu) {
    if (IsIconic(owner)) {
        RECT icon;
        GetWindowRect(owner, &icon);
        at = POINT{icon.left, icon.top - menu.cy};
        if (at.y < 0) at.y = icon.bottom;
    }
    const int screen_cx = GetSystemMetrics(SM_CXSCREEN), screen_cy = GetSystemMetrics(SM_CYSCREEN);
    at.x = std::clamp(at.x, 0, std::max(screen_cx - menu.cx, 0));
    at.y = std::clamp(at.y, 0, std::max(screen_cy - menu.cy, 0));
    return at;
}

void PaintMenu(const OpenMenu& open) {
    gdi::Surface* surface = WindowSurface(open.window);
    if (surface == nullptr) return;
    open.view.Paint(*surface);
    PresentSurfaceOf(open.window);
}

void Apply(OpenMenu& open, const MenuOutcome& outcome) {
    if (outcome.closed) {
        if (!open.choice) open.choice = outcome.closed;
    } else if (outcome.repaint) {
        PaintMenu(open);
    }
}

POINT PointOf(LPARAM lParam) { return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))}; }

bool IsMouseMessage(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

// The mouse reaches the menu through the capture, in its own coordinates;
// what was on its way elsewhere before the menu came up is dropped.
void FollowMouse(OpenMenu& open, const MSG& message) {
    if (message.hwnd != open.window) return;
    const POINT p = PointOf(message.lParam);
    switch (message.message) {
        case WM_MOUSEMOVE:
            Apply(open, open.view.PointerMoved(p));
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK: {
            const MenuOutcome outcome = open.view.ButtonPressed(p);
            open.press_left_it = outcome.closed.has_value();
            Apply(open, outcome);
            break;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            Apply(open, open.view.ButtonReleased(p));
            break;
        default:
            break;
    }
}

// Every key goes to the menu, whichever window it was for: the arrows,
// Enter and Esc as keys, the rest as the characters they type.
bool FollowKeys(OpenMenu& open, MSG& message) {
    switch (message.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            const MenuOutcome outcome = open.view.Key(message.wParam);
            if (!outcome.closed && !outcome.repaint) TranslateMessage(&message);
            Apply(open, outcome);
            return true;
        }
        case WM_CHAR:
        case WM_SYSCHAR:
            Apply(open, open.view.Character(static_cast<char>(message.wParam)));
            return true;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            return true;
        default:
            return false;
    }
}

bool TakeInput(OpenMenu& open, MSG& message) {
    if (IsMouseMessage(message.message)) {
        FollowMouse(open, message);
        return true;
    }
    return FollowKeys(open, message);
}

HWND CreateMenuWindow(const OpenMenu& open, POINT at) {
    const SIZE size = open.view.Size();
    const POINT origin = MenuOrigin(open.owner, at, size);
    return CreateWindowEx(WS_EX_TOPMOST, kMenuClass, "", WS_POPUP, origin.x, origin.y, size.cx, size.cy, 0, 0, 0, nullptr);
}

}  // namespace

UINT TrackPopup(HWND owner, HMENU menu, POINT screen_point, MenuOpening opening) {
    if (Tracking() != nullptr) return 0;
    OpenMenu open{owner, 0, menu, PopupMenuView(LinesOfMenu(menu)), std::nullopt, false};
    if (opening == MenuOpening::kByKeyboard) open.view.Key(VK_DOWN);
    open.window = CreateMenuWindow(open, screen_point);
    if (open.window == 0) return 0;
    Tracking() = &open;
    PaintMenu(open);
    ShowWindow(open.window, SW_SHOWNOACTIVATE);
    SetCapture(open.window);
    Screen().MenuOpened(open.window, MenuRequest{owner, menu, screen_point});
    Screen().HoldPointer(open.window);
    RunModalLoop([&] { return open.choice.has_value() || !IsWindow(open.owner) || !IsWindow(open.window); },
                 [&](MSG& message) { return TakeInput(open, message); });
    Tracking() = nullptr;
    const UINT choice = open.choice.value_or(0);
    Screen().ReleasePointer();
    if (GetCapture() == open.window) ReleaseCapture();
    Screen().MenuClosed(open.window, choice);
    if (IsWindow(open.window)) DestroyWindow(open.window);
    if (open.press_left_it) Ctx().mouse.RepeatLastPress();
    return choice;
}

std::optional<RECT> OpenMenuItemRect(UINT command) {
    const OpenMenu* open = Tracking();
    if (open == nullptr) return std::nullopt;
    const std::vector<MenuLine>& lines = open->view.Lines();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].Separator() || lines[i].command != command) continue;
        RECT r = open->view.LineRect(static_cast<int>(i));
        RECT window;
        GetWindowRect(open->window, &window);
        return RECT{r.left + window.left, r.top + window.top, r.right + window.left, r.bottom + window.top};
    }
    return std::nullopt;
}

std::optional<TrackedMenu> TrackedMenuNow() {
    const OpenMenu* open = Tracking();
    if (open == nullptr) return std::nullopt;
    return TrackedMenu{open->owner, open->window, open->menu, open->view.Highlighted()};
}

bool ChooseTrackedMenuItem(int position) {
    OpenMenu* open = Tracking();
    if (open == nullptr || open->choice) return false;
    const std::vector<MenuLine>& lines = open->view.Lines();
    if (position < 0 || static_cast<size_t>(position) >= lines.size() || !lines[position].Choosable()) return false;
    open->choice = lines[position].command;
    return true;
}

LRESULT CALLBACK MenuWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            if (const OpenMenu* open = Tracking(); open != nullptr && open->window == hwnd) PaintMenu(*open);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace win16::user
