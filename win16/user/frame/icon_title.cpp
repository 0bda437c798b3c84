// The icon title: the small system window beneath an icon that shows its
// window's title. GetParent reports the icon's window as its parent; clicks
// on it reach the icon's window as they would on the icon.
#include <cstring>

#include "user/windows/context.h"
#include "user/frame/metrics.h"
#include "user/windows/window_ops.h"

namespace win16::user {
namespace {

constexpr int kGapBelowIcon = 2;

// Answering HTCAPTION for every point makes the mouse arrive as non-client messages, which are
// then handed to the icon's window. Their lParam holds screen coordinates, so it needs no
// conversion on the way. MA_NOACTIVATE keeps a click from activating the title itself.
LRESULT IconTitleProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCHITTEST:
            return HTCAPTION;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONUP:
        case WM_NCLBUTTONDBLCLK:
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONUP:
            return SendMessage(GetParent(hwnd), msg, wParam, lParam);
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// The system flag is tested too, so that a program's own class of the same name does not pass for
// an icon title.
bool IsIconTitle(const Window& w) {
    return w.window_class != nullptr && w.window_class->system && w.window_class->name == kIconTitleClass;
}

HWND EnsureTitle(HWND icon) {
    const Window* w = FindWindowObject(icon);
    if (w == nullptr) return 0;
    if (IsLocalWindow(w->icon_title)) return w->icon_title;
    // The text is copied and the icon looked up again after the creation, so that nothing here
    // relies on the old pointer once CreateWindowEx has run.
    const std::string text = w->text;
    const HWND title = CreateWindowEx(0, kIconTitleClass, text.c_str(), WS_POPUP, 0, 0, 0, 0, icon, 0, 0, nullptr);
    if (Window* again = FindWindowObject(icon)) again->icon_title = title;
    return title;
}

// Centred beneath the icon, as wide as its text.
void PlaceTitle(HWND icon, HWND title) {
    const Window* w = FindWindowObject(icon);
    if (w == nullptr) return;
    const std::string text = w->text;
    const RECT icon_rect = WindowRectOnScreen(*w);
    const ScreenSize size = Screen().IconTitleSize(text);
    // An icon from x 100 to 136 with a title 60 wide puts the title at 100 + 18 - 30 = 88.
    const int x = icon_rect.left + (icon_rect.right - icon_rect.left) / 2 - size.cx / 2;
    SetWindowPos(title, HWND_TOP, x, icon_rect.bottom + kGapBelowIcon, size.cx, size.cy, SWP_NOACTIVATE | SWP_NOZORDER);
    const Window* t = FindWindowObject(title);
    // The text is set only when it differs, so following an icon that merely moved does not set it
    // again.
    if (t != nullptr && t->text != text) SetWindowText(title, text.c_str());
}

}  // namespace

void RegisterIconTitleClass() {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = IconTitleProc;
    wc.lpszClassName = kIconTitleClass;
    Ctx().classes.Register(wc, /*system=*/true);
}

// Brings the title in line with the window's present state, and may be called again when nothing
// changed. Titles themselves are turned away, or a title could be given a title of its own.
void FollowIcon(HWND hwnd) {
    Window* w = FindWindowObject(hwnd);
    if (w == nullptr || w->IsChild() || IsIconTitle(*w)) return;
    const bool icon_now = w->Visible() && w->Minimized() && !w->destroying;
    const bool was_icon = w->icon_shown;
    // The new state is recorded before a window is created, shown or hidden, so a nested call
    // would already find it and not repeat the change.
    w->icon_shown = icon_now;
    const HWND existing = w->icon_title;
    if (!icon_now) {
        // The title is hidden and kept; EnsureTitle finds it again when the window next becomes an
        // icon.
        if (was_icon && IsLocalWindow(existing)) ShowWindow(existing, SW_HIDE);
        return;
    }
    const HWND title = EnsureTitle(hwnd);
    if (title == 0) return;
    PlaceTitle(hwnd, title);
    // It is shown only on the change to an icon and after it has been placed; SW_SHOWNA leaves the
    // activation alone.
    if (!was_icon) ShowWindow(title, SW_SHOWNA);
}

bool IsIconTitleWindow(HWND hwnd) {
    const Window* w = FindWindowObject(hwnd);
    return w != nullptr && IsIconTitle(*w);
}

}  // namespace win16::user
