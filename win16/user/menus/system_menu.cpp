#include "user/menus/system_menu.h"

#include <string>

#include "kernel/cp932.h"
#include "user/windows/context.h"
#include "user/frame/metrics.h"
#include "user/menus/popup_menu.h"

namespace win16::user {
namespace {

struct StandardItem {
    UINT command;  // 0: a separator
    const char* utf8;
};

constexpr StandardItem kStandardItems[] = {
    {SC_RESTORE, "元のサイズに戻す(&R)"},
    {SC_MOVE, "移動(&M)"},
    {SC_SIZE, "サイズ変更(&S)"},
    {SC_MINIMIZE, "アイコン化(&N)"},
    {SC_MAXIMIZE, "最大表示(&X)"},
    {0, nullptr},
    {SC_CLOSE, "閉じる(&C)\tAlt+F4"},
    {0, nullptr},
    {SC_TASKLIST, "切り替え(&W)...\tCtrl+Esc"},
};

bool Chosable(HMENU menu, UINT command) {
    const UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP));
}

// The items whose state follows the window's style and state.
constexpr UINT kStyledCommands[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE};

void GreyByStyle(HWND hwnd, HMENU menu) {
    for (UINT command : kStyledCommands) {
        const UINT state = SystemCommandAllowed(hwnd, command) ? MF_ENABLED : MF_GRAYED;
        EnableMenuItem(menu, command, MF_BYCOMMAND | state);
    }
}

// A window's menu drops from below its system-menu box, wherever the click
// or the key came; an icon's stands on the icon (TrackPopup sees to that).
POINT MenuPoint(HWND hwnd, POINT asked) {
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr || w->Minimized() || (w->style & WS_CAPTION) != WS_CAPTION) return asked;
    const RECT window = WindowRectOnScreen(*w);
    const RECT client = ClientAreaInWindow(*w);
    return POINT{window.left + client.left, window.top + client.top};
}

// A press on the box whose menu is open closes the menu and is spent
// there, as in 3.1: the menu does not open again. The second press of a
// double click goes on, and closes the window.
void DropPressOnBox(HWND hwnd) {
    MSG press;
    if (PeekMessage(&press, hwnd, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_NOREMOVE) && press.wParam == HTSYSMENU)
        PeekMessage(&press, hwnd, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE);
}

}  // namespace

bool SystemCommandAllowed(HWND hwnd, UINT command) {
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr) return false;
    const bool icon = w->Minimized(), maximized = w->Maximized();
    switch (command) {
        case SC_RESTORE: return icon || maximized;
        case SC_MOVE: return !maximized;
        case SC_SIZE: return (w->style & WS_THICKFRAME) && !icon && !maximized;
        case SC_MINIMIZE: return (w->style & WS_MINIMIZEBOX) && !icon;
        case SC_MAXIMIZE: return (w->style & WS_MAXIMIZEBOX) && !maximized;
        default: return true;
    }
}

HMENU MakeStandardSystemMenu() {
    const HMENU menu = CreatePopupMenu();
    for (const StandardItem& item : kStandardItems) {
        if (item.command == 0) {
            AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            const std::string text = cp932::FromUtf8(item.utf8).value_or(item.utf8);
            AppendMenu(menu, MF_STRING, item.command, text.c_str());
        }
    }
    return menu;
}

void TrackSystemMenu(HWND hwnd, POINT screen_point, bool by_keyboard) {
    const HMENU menu = GetSystemMenu(hwnd, FALSE);
    if (menu == 0) return;
    GreyByStyle(hwnd, menu);
    SendMessage(hwnd, WM_INITMENU, menu, 0);
    SendMessage(hwnd, WM_INITMENUPOPUP, menu, MAKELPARAM(0, TRUE));
    if (!IsLocalWindow(hwnd) || !IsMenu(menu)) return;
    const UINT choice = TrackPopup(hwnd, menu, MenuPoint(hwnd, screen_point), by_keyboard ? MenuOpening::kByKeyboard : MenuOpening::kByMouse);
    if (IsLocalWindow(hwnd)) DropPressOnBox(hwnd);
    // The menu has closed before its command goes out.
    if (choice != 0 && IsLocalWindow(hwnd) && Chosable(menu, choice)) {
        PostMessage(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(choice), MAKELPARAM(screen_point.x, screen_point.y));
    }
}

}  // namespace win16::user

using namespace win16::user;

HMENU GetSystemMenu(HWND hwnd, BOOL fRevert) {
    Window* w = FindWindowObject(hwnd);
    if (w == nullptr) return 0;
    if (fRevert) {
        if (w->system_menu != 0) Ctx().menus.Destroy(w->system_menu);
        w->system_menu = 0;
        return 0;
    }
    if (w->system_menu == 0 || !IsMenu(w->system_menu)) w->system_menu = MakeStandardSystemMenu();
    return w->system_menu;
}
