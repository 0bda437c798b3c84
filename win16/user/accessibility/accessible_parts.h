// The pieces of the accessible tree (user/accessible.h), one file each:
// windows and their controls, menus, list items.
#pragma once

#include <optional>

#include "user/accessibility/accessible.h"

namespace win16::user {

// What a window stands for in the tree; none for a window that is only a
// part of another object (an icon's title, an open menu's window, a combo
// box's drop-down list) or draws nothing to read (an empty frame).
std::optional<AccessibleRole> RoleOfWindow(HWND hwnd);
AccessibleInfo DescribeWindow(HWND hwnd);
bool WindowAction(HWND hwnd, int action);

// The menu a top-level window shows for itself: the one it tracks now, or
// its system menu once it has one; 0 for none.
HMENU MenuOfWindow(HWND owner);
AccessibleInfo DescribeMenu(HWND owner);
AccessibleInfo DescribeMenuItem(HWND owner, int position);
bool MenuItemAction(HWND owner, int position);

// The items of a list box or a combo box.
int ListItemCount(HWND list);
AccessibleInfo DescribeListItem(HWND list, int index);
bool SelectListItem(HWND list, int index);

// The links in the text of a window that reads its own.
int LinkCount(HWND window);
std::optional<int> FocusedLink(HWND window);
AccessibleInfo DescribeLink(HWND window, int index);

}  // namespace win16::user
