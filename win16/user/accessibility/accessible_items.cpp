// Menus and the items of lists in the accessible tree: a menu item is
// checked or greyed as its flags say, and lit while the menu tracks; a list
// item is selected as its list says.
#include <string>

#include "kernel/cp932.h"
#include "user/accessibility/accessible_parts.h"
#include "user/accessibility/accessible_text.h"
#include "user/windows/context.h"
#include "user/menus/popup_menu.h"

namespace win16::user {
namespace {

using Role = AccessibleRole;
using State = AccessibleState;

// A menu tracked for another window counts as none, so this owner's menu is treated as closed.
std::optional<TrackedMenu> TrackedFor(HWND owner) {
    std::optional<TrackedMenu> menu = TrackedMenuNow();
    if (menu && menu->owner != owner) return std::nullopt;
    return menu;
}

bool IsCombo(HWND hwnd) { return RoleOfWindow(hwnd) == Role::kComboBox; }

std::string ItemText(HWND list, int index) {
    const bool combo = IsCombo(list);
    const LRESULT length = SendMessage(list, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // Covers both an empty item and the negative error value for a bad index, which would
    // otherwise become a huge size.
    if (length <= 0) return {};
    // The extra byte takes the terminator that the list writes. For a length of 5 the buffer has 6
    // bytes, and the resize below cuts it back to 5. The text stays in code page 932; callers
    // convert it.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessage(list, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

}  // namespace

// The tracked menu comes before the system menu, so one item position can mean different items
// while a menu is open and after it closes. A child window has a menu here only while it tracks
// one.
HMENU MenuOfWindow(HWND owner) {
    if (const std::optional<TrackedMenu> menu = TrackedFor(owner)) return menu->menu;
    const Window* w = FindWindowObject(owner);
    if (w == nullptr || w->IsChild() || w->system_menu == 0 || !IsMenu(w->system_menu)) return 0;
    return w->system_menu;
}

AccessibleInfo DescribeMenu(HWND owner) {
    AccessibleInfo info;
    info.role = Role::kMenu;
    info.name = cp932::ToUtf8(WindowTextOf(owner));
    info.states.Set(State::kEnabled);
    if (const std::optional<TrackedMenu> menu = TrackedFor(owner)) {
        info.extents = ScreenRectOf(menu->window);
        info.states.Set(State::kVisible);
        info.states.Set(State::kShowing);
        // The menu has the focus only while no item is lit, in step with what FocusedAccessible
        // returns.
        info.states.Set(State::kFocused, menu->highlighted < 0);
    }
    return info;
}

AccessibleInfo DescribeMenuItem(HWND owner, int position) {
    AccessibleInfo info;
    const HMENU menu = MenuOfWindow(owner);
    const UINT flags = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
    // A separator leaves here without a name, an action or the enabled state, which is also what
    // makes MenuItemAction refuse it.
    if (flags & MF_SEPARATOR) {
        info.role = Role::kSeparator;
        return info;
    }
    char text[256];
    const int length = GetMenuString(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    const std::string whole(text, static_cast<size_t>(length > 0 ? length : 0));
    // The tab splits the label from its shortcut: "&Close\tAlt+F4" gives the label "&Close" and
    // the description "Alt+F4". Searching the unconverted bytes works because a tab is never the
    // second byte of a code page 932 character. Without a tab, substr takes the whole text.
    const size_t tab = whole.find('\t');
    const ShownLabel label = LabelOf(whole.substr(0, tab));
    info.name = label.text;
    info.key_binding = label.key_binding;
    info.description = tab == std::string::npos ? std::string() : cp932::ToUtf8(whole.substr(tab + 1));
    info.role = (flags & MF_CHECKED) ? Role::kCheckMenuItem : Role::kMenuItem;
    // The menu flags do not mark an unchecked item as one that could be checked, so it counts as
    // checkable only while checked.
    info.states.Set(State::kCheckable, (flags & MF_CHECKED) != 0);
    info.states.Set(State::kChecked, (flags & MF_CHECKED) != 0);
    info.states.Set(State::kEnabled, (flags & (MF_GRAYED | MF_DISABLED)) == 0);
    info.states.Set(State::kSelectable);
    info.actions = {"click"};
    // Only an open menu has items on the screen; for a closed one the extents stay empty and the
    // visible, showing, selected and focused states stay off.
    if (const std::optional<TrackedMenu> tracked = TrackedFor(owner)) {
        info.states.Set(State::kVisible);
        info.states.Set(State::kShowing);
        info.states.Set(State::kSelected, tracked->highlighted == position);
        info.states.Set(State::kFocused, tracked->highlighted == position);
        if (const std::optional<RECT> rect = OpenMenuItemRect(GetMenuItemID(menu, position))) info.extents = *rect;
    }
    return info;
}

bool MenuItemAction(HWND owner, int position) {
    // Reuses the description so that what is reported as disabled also cannot be chosen; greyed
    // items and separators stop here.
    if (!DescribeMenuItem(owner, position).states.Has(State::kEnabled)) return false;
    if (TrackedFor(owner)) return ChooseTrackedMenuItem(position);
    // A closed menu's command goes out as the menu would send it.
    const UINT command = GetMenuItemID(MenuOfWindow(owner), position);
    // With no menu tracked for this owner, MenuOfWindow can only have given the system menu, hence
    // WM_SYSCOMMAND and not WM_COMMAND.
    return PostMessage(owner, WM_SYSCOMMAND, static_cast<WPARAM>(command), 0) != FALSE;
}

int ListItemCount(HWND list) {
    const LRESULT count = SendMessage(list, IsCombo(list) ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    // A negative error answer becomes 0, so callers can loop up to the count or test against it
    // directly.
    return count > 0 ? static_cast<int>(count) : 0;
}

AccessibleInfo DescribeListItem(HWND list, int index) {
    AccessibleInfo info;
    info.role = Role::kListItem;
    info.name = cp932::ToUtf8(ItemText(list, index));
    const bool combo = IsCombo(list);
    const int selected = static_cast<int>(SendMessage(list, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
    info.states.Set(State::kEnabled, IsWindowEnabled(list) != FALSE);
    info.states.Set(State::kSelectable);
    info.states.Set(State::kSelected, selected == index);
    info.states.Set(State::kVisible);
    // Items of a combo box are not reported as showing, whether or not its list is dropped down.
    info.states.Set(State::kShowing, !combo && IsWindowVisible(list));
    const std::optional<AccessibleRef> focus = FocusedAccessible();
    // Asks FocusedAccessible so that both give the same answer: an item loses the focused state
    // while a menu tracks, and a combo box's item does not get it.
    info.states.Set(State::kFocused, focus && *focus == AccessibleRef{AccessibleRef::Kind::kListItem, list, index});
    // This is the rectangle of the whole list, not of the single item.
    info.extents = ScreenRectOf(list);
    info.actions = {"select"};
    return info;
}

// As a click on the item: the list selects it and tells its dialog.
bool SelectListItem(HWND list, int index) {
    if (!IsWindowEnabled(list)) return false;
    const bool combo = IsCombo(list);
    // Setting the selection by message does not make the control notify its parent, so the
    // notification is posted by hand below. The selection changes at once; the parent hears of it
    // later, from its own loop.
    SendMessage(list, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    const HWND parent = GetParent(list);
    const WORD code = combo ? CBN_SELCHANGE : LBN_SELCHANGE;
    // Win16 packing: wParam is the control's identifier, and lParam has the window in its low word
    // and the code in its high word. Window 0x1234 with code 1 gives 0x00011234.
    return PostMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(list)), MAKELPARAM(list, code)) != FALSE;
}

namespace {

std::optional<AccessibleText> OwnTextOf(HWND window) {
    AccessibleText text;
    // Must be sent, not posted, since the window fills in a local variable. An answer of zero
    // means that the window has no text of its own.
    if (SendMessage(window, kGetAccessibleText, 0, reinterpret_cast<LPARAM>(&text)) == 0) return std::nullopt;
    return text;
}

}  // namespace

// Each call fetches the whole text again, so a loop over the links should keep the count.
int LinkCount(HWND window) {
    const std::optional<AccessibleText> text = OwnTextOf(window);
    return text ? static_cast<int>(text->links.size()) : 0;
}

std::optional<int> FocusedLink(HWND window) {
    const std::optional<AccessibleText> text = OwnTextOf(window);
    return text ? text->focused_link : std::nullopt;
}

AccessibleInfo DescribeLink(HWND window, int index) {
    AccessibleInfo info;
    info.role = Role::kLink;
    const std::optional<AccessibleText> text = OwnTextOf(window);
    // The text was fetched anew and may have fewer links than when the reference was made; the
    // result then has only its role.
    if (!text || index < 0 || static_cast<size_t>(index) >= text->links.size()) return info;
    const auto [start, end] = text->links[index];
    // Link bounds count characters, not bytes: after two characters of three bytes each, a link
    // starting at 2 begins at byte 6, so a plain substr would cut wrongly.
    info.name = CharacterSlice(text->text, start, end);
    info.states.Set(State::kEnabled);
    info.states.Set(State::kFocusable);
    info.states.Set(State::kVisible);
    info.states.Set(State::kShowing, IsWindowVisible(window) != FALSE);
    info.extents = ScreenRectOf(window);
    info.actions = {"jump"};
    // The same fallback from focus to active window as in FocusedAccessible; the two must agree on
    // which link is focused.
    const HWND keyboard = IsLocalWindow(GetFocus()) ? GetFocus() : GetActiveWindow();
    // A tracked menu has the keyboard, so no link counts as focused while one is open.
    info.states.Set(State::kFocused, !TrackedMenuNow() && keyboard == window && text->focused_link == index);
    return info;
}

}  // namespace win16::user
