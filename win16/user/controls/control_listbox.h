// The LISTBOX class (one selection, sorted or in the order given, with its
// own vertical scroll bar), and the list that drops down from a combo box.
#pragma once

#include <string>
#include <vector>

#include "win16/user.h"

namespace win16::user {

struct ListItem {
    std::string text;  // code page 932
    DWORD data = 0;
};

struct ListBoxState {
    std::vector<ListItem> items;
    int selected = LB_ERR;
    int top = 0;  // the first item shown
    bool focused = false;
    bool mouse_down = false;
    bool redraw = true;  // WM_SETREDRAW
    HFONT font = 0;
    int item_height = 0;  // the font's height, measured when the font is set
    HWND scroll_bar = 0;  // the list's own, a child control; 0 without WS_VSCROLL
    HWND combo = 0;  // the combo box a drop-down list belongs to
};

// What a drop-down list tells its combo box (wParam: the item).
constexpr UINT kComboListChose = WM_USER + 0x7F0;  // the user picked an item
constexpr UINT kComboListSelected = WM_USER + 0x7F1;  // the selection moved (mouse over, keys)

ListBoxState* FindListBox(HWND hwnd);
int ItemHeight(const ListBoxState& state);
// How many whole items the list shows.
int VisibleItems(HWND hwnd, const ListBoxState& state);
// The item under a client point, or LB_ERR.
int ItemAt(HWND hwnd, const ListBoxState& state, POINT p);
// Selects an item (LB_ERR for none) and scrolls it into view.
void SelectItem(HWND hwnd, int index);
// After every change of the items or the view.
void ListChanged(HWND hwnd);
// The LB_ messages.
LRESULT ListBoxItemMessage(HWND hwnd, ListBoxState& state, UINT msg, WPARAM wParam, LPARAM lParam);

void PaintListBox(HWND hwnd, HDC hdc, const ListBoxState& state);

}  // namespace win16::user
