// How a list box looks: its items on the WM_CTLCOLOR background, the
// selected one in the highlight colours with a focus frame.
#include "user/controls/control_colour.h"
#include "user/controls/control_common.h"
#include "user/controls/control_draw.h"
#include "user/controls/control_listbox.h"

namespace win16::user {
namespace {

// Paints a list box in one pass: the background brush first, then a row of text per item from the
// top index down to the bottom edge. The brush is asked for before the text colour is read,
// because the parent may set colours on the same device context while it answers.
constexpr int kItemIndent = 2;

// A drop-down list asks its combo box's parent for colours.
HBRUSH Background(HWND hwnd, HDC hdc, const ListBoxState& state) {
    if (state.combo != 0 && (StyleOf(state.combo) & WS_CHILD)) {
        return ControlColour(GetParent(state.combo), hwnd, hdc, CTLCOLOR_LISTBOX);
    }
    return ParentColour(hwnd, hdc, CTLCOLOR_LISTBOX);
}

}  // namespace

void PaintListBox(HWND hwnd, HDC hdc, const ListBoxState& state) {
    RECT area = ClientRect(hwnd);
    if (state.scroll_bar != 0 && IsWindowVisible(state.scroll_bar)) area.right -= GetSystemMetrics(SM_CXVSCROLL);
    FillRect(hdc, &area, Background(hwnd, hdc, state));
    const Selected font(hdc, ControlFont(state.font));
    const COLORREF text_colour = IsWindowEnabled(hwnd) ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
    const int height = ItemHeight(state);
    for (int index = state.top; index < static_cast<int>(state.items.size()); ++index) {
        // Rows count from the top item: with top 3 and height 16, item 5 starts at y 32. A row cut
        // by the bottom edge is still drawn.
        const int y = (index - state.top) * height;
        if (y >= area.bottom) break;
        const RECT item{area.left, y, area.right, y + height};
        const std::string& text = state.items[static_cast<size_t>(index)].text;
        const bool selected = index == state.selected;
        if (selected) FillColour(hdc, item, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text_colour);
        // Transparent mode keeps the text from painting its own background over the highlight.
        // Other rows set back the mode they already have.
        const int old_mode = selected ? SetBkMode(hdc, TRANSPARENT) : GetBkMode(hdc);
        TextOut(hdc, item.left + kItemIndent, y, text.c_str(), static_cast<int>(text.size()));
        SetBkMode(hdc, old_mode);
        if (selected && state.focused) DrawFocusRect(hdc, &item);
    }
    SetTextColor(hdc, text_colour);
}

}  // namespace win16::user
