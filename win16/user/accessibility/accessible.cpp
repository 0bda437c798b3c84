// The shape of the accessible tree: the program, its top-level windows,
// their menus and controls, the items of lists.
#include "user/accessibility/accessible.h"

#include "kernel/cp932.h"
#include "kernel/module_state.h"
#include "user/accessibility/accessible_parts.h"
#include "user/windows/context.h"
#include "user/dialogs/dialog_state.h"
#include "user/menus/popup_menu.h"

namespace win16::user {
namespace {

using Kind = AccessibleRef::Kind;

// The index stays 0 because AccessibleRef compares every field, and two references to one window
// must be equal.
AccessibleRef WindowRef(HWND hwnd) { return AccessibleRef{Kind::kWindow, hwnd, 0}; }

// A window without a role yields an empty optional, which equals neither role, so it holds no
// items.
bool HoldsItems(HWND hwnd) {
    const std::optional<AccessibleRole> role = RoleOfWindow(hwnd);
    return role == AccessibleRole::kList || role == AccessibleRole::kComboBox;
}

// A window without a role is left out, and its children with it. Visibility counts only for this
// listing: AccessibleExists still accepts a hidden window.
std::vector<AccessibleRef> TopLevelWindows() {
    std::vector<AccessibleRef> windows;
    for (const HWND hwnd : Ctx().windows.TopLevel()) {
        if (IsWindowVisible(hwnd) && RoleOfWindow(hwnd)) windows.push_back(WindowRef(hwnd));
    }
    return windows;
}

std::vector<AccessibleRef> WindowChildren(HWND hwnd) {
    std::vector<AccessibleRef> children;
    // A list or combo box has its items as its only children; windows inside it are not listed.
    if (HoldsItems(hwnd)) {
        const int count = ListItemCount(hwnd);
        for (int i = 0; i < count; ++i) children.push_back(AccessibleRef{Kind::kListItem, hwnd, i});
        return children;
    }
    // The order is fixed as menu, child windows, links, so positions among the children shift when
    // the menu comes or goes.
    if (GetParent(hwnd) == 0 && MenuOfWindow(hwnd) != 0) children.push_back(AccessibleRef{Kind::kMenu, hwnd, 0});
    for (HWND c = GetWindow(hwnd, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
        if (RoleOfWindow(c)) children.push_back(WindowRef(c));
    }
    const int links = LinkCount(hwnd);
    for (int i = 0; i < links; ++i) children.push_back(AccessibleRef{Kind::kLink, hwnd, i});
    return children;
}

std::vector<AccessibleRef> MenuItems(HWND owner) {
    std::vector<AccessibleRef> items;
    const int count = GetMenuItemCount(MenuOfWindow(owner));
    for (int i = 0; i < count; ++i) items.push_back(AccessibleRef{Kind::kMenuItem, owner, i});
    return items;
}

// The range is half-open: a count of 3 accepts 0 to 2, and a count of zero or less accepts
// nothing, which covers a missing menu.
bool InRange(int index, int count) { return index >= 0 && index < count; }

}  // namespace

bool AccessibleExists(const AccessibleRef& object) {
    // Must come before the window test, since the program's reference has window 0.
    if (object.kind == Kind::kApplication) return true;
    // Menus, items and links all name a window, so this one test drops them together with it.
    if (!IsLocalWindow(object.window) || !RoleOfWindow(object.window)) return false;
    switch (object.kind) {
        case Kind::kWindow: return true;
        case Kind::kMenu: return MenuOfWindow(object.window) != 0;
        case Kind::kMenuItem: return InRange(object.index, GetMenuItemCount(MenuOfWindow(object.window)));
        case Kind::kListItem: return HoldsItems(object.window) && InRange(object.index, ListItemCount(object.window));
        case Kind::kLink: return InRange(object.index, LinkCount(object.window));
        case Kind::kApplication: break;
    }
    return false;
}

// Existence is not tested here, so callers establish it first; a reference kept from an earlier
// walk may have gone stale.
AccessibleInfo DescribeAccessible(const AccessibleRef& object) {
    switch (object.kind) {
        case Kind::kApplication: {
            AccessibleInfo info;
            info.role = AccessibleRole::kApplication;
            // The program's file name, as a desktop names a program; spelt
            // as the file system spells it, which may not be UTF-8.
            const std::string module = kernel::ModuleName();
            // The conversion serves only as a test, and its result is thrown away. When it fails
            // the name stays empty, so that no invalid UTF-8 is handed out.
            if (cp932::FromUtf8(module)) info.name = module;
            return info;
        }
        case Kind::kWindow: return DescribeWindow(object.window);
        case Kind::kMenu: return DescribeMenu(object.window);
        case Kind::kMenuItem: return DescribeMenuItem(object.window, object.index);
        case Kind::kListItem: return DescribeListItem(object.window, object.index);
        case Kind::kLink: return DescribeLink(object.window, object.index);
    }
    return {};
}

std::vector<AccessibleRef> AccessibleChildren(const AccessibleRef& object) {
    // A reference to something already gone gives an empty list instead of a walk over a dead
    // handle.
    if (!AccessibleExists(object)) return {};
    switch (object.kind) {
        case Kind::kApplication: return TopLevelWindows();
        case Kind::kWindow: return WindowChildren(object.window);
        case Kind::kMenu: return MenuItems(object.window);
        case Kind::kMenuItem:
        case Kind::kListItem:
        case Kind::kLink: break;
    }
    return {};
}

std::optional<AccessibleRef> AccessibleParent(const AccessibleRef& object) {
    switch (object.kind) {
        case Kind::kApplication: return std::nullopt;
        case Kind::kWindow: {
            const HWND parent = GetParent(object.window);
            // GetParent also returns the owner of a popup window. Only a true child hangs below
            // that window; an owned dialog belongs to the program, which is what a default
            // AccessibleRef stands for, and this matches the top-level listing.
            if (parent == 0 || !IsChild(parent, object.window)) return AccessibleRef{};
            return WindowRef(parent);
        }
        case Kind::kMenu:
        case Kind::kListItem:
        case Kind::kLink: return WindowRef(object.window);
        // An item's parent is the menu object and not the window, so climbing from an item takes
        // two steps to reach the window. The index must be 0 to equal the reference WindowChildren
        // gives out.
        case Kind::kMenuItem: return AccessibleRef{Kind::kMenu, object.window, 0};
    }
    return std::nullopt;
}

std::optional<int> SelectedItem(const AccessibleRef& object) {
    if (object.kind != Kind::kWindow || !IsLocalWindow(object.window) || !HoldsItems(object.window)) return std::nullopt;
    const bool combo = RoleOfWindow(object.window) == AccessibleRole::kComboBox;
    // List and combo boxes number the same request differently, so the role picks the message.
    // With nothing selected both answer a negative error value, which becomes nullopt below.
    const int selected = static_cast<int>(SendMessage(object.window, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
    if (selected < 0) return std::nullopt;
    return selected;
}

std::optional<AccessibleRef> FocusedAccessible() {
    // An open menu is asked first, because it takes the keys while GetFocus may still name the
    // window beneath it. With no item lit, the menu itself has the focus.
    if (const std::optional<TrackedMenu> menu = TrackedMenuNow()) {
        if (menu->highlighted >= 0) return AccessibleRef{Kind::kMenuItem, menu->owner, menu->highlighted};
        return AccessibleRef{Kind::kMenu, menu->owner, 0};
    }
    HWND focus = GetFocus();
    // With no focus window of this program, its active window stands in; if that is not local
    // either, the program does not have the keyboard.
    if (!IsLocalWindow(focus)) focus = GetActiveWindow();
    if (!IsLocalWindow(focus) || !RoleOfWindow(focus)) return std::nullopt;
    if (const std::optional<int> link = FocusedLink(focus)) return AccessibleRef{Kind::kLink, focus, *link};
    // Only a list box hands the focus to its selected item: with item 2 selected the result is
    // that item, with none selected the list itself. A focused combo box is reported as itself.
    if (RoleOfWindow(focus) == AccessibleRole::kList) {
        if (const std::optional<int> selected = SelectedItem(WindowRef(focus))) return AccessibleRef{Kind::kListItem, focus, *selected};
    }
    return WindowRef(focus);
}

bool DoAccessibleAction(const AccessibleRef& object, int action) {
    // The helpers below rely on this check; SelectListItem, for one, does not test the index
    // itself.
    if (!AccessibleExists(object)) return false;
    switch (object.kind) {
        // Only windows can have several actions, so the index is passed on. The other kinds have
        // one, and an index other than 0 is refused.
        case Kind::kWindow: return WindowAction(object.window, action);
        case Kind::kMenuItem: return action == 0 && MenuItemAction(object.window, object.index);
        case Kind::kListItem: return action == 0 && SelectListItem(object.window, object.index);
        case Kind::kLink:
            return action == 0 && PostMessage(object.window, kFollowAccessibleLink, static_cast<WPARAM>(object.index), 0) != FALSE;
        case Kind::kApplication:
        case Kind::kMenu: break;
    }
    return false;
}

bool FocusAccessible(const AccessibleRef& object) {
    if (object.kind != Kind::kWindow || !AccessibleExists(object)) return false;
    // Posted, as actions are: a dialog may answer a field's loss of the
    // focus with a message box, which must not run inside the request.
    const HWND dialog = DialogOfControl(object.window);
    // With TRUE in lParam, wParam is the handle of the control to focus; with FALSE it would be
    // read as a direction to move in.
    if (dialog != 0) return PostMessage(dialog, WM_NEXTDLGCTL, object.window, TRUE) != FALSE;
    // Outside a dialog there is no dialog manager to ask, so the window is activated at once,
    // without a posted message.
    SetActiveWindow(object.window);
    return true;
}

bool SelectAccessible(const AccessibleRef& object) {
    // The order matters: the existence test proves that the index lies within the list before
    // SelectListItem uses it.
    return object.kind == Kind::kListItem && AccessibleExists(object) && SelectListItem(object.window, object.index);
}

}  // namespace win16::user
