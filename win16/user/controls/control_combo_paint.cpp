// How a drop-down list's field looks: a black frame, the selected item (in
// the highlight colours while focused), and the arrow button at the right.
#include <string>

#include "user/controls/control_colour.h"
#include "user/controls/control_combo.h"
#include "user/controls/control_common.h"
#include "user/controls/control_draw.h"

namespace win16::user {

void PaintCombo(HWND hwnd, HDC hdc, const ComboState& state) {
    const RECT client = ClientRect(hwnd);
    const int button_width = GetSystemMetrics(SM_CXVSCROLL);
    // The button takes the right end at the width of a scroll bar, and the field runs one pixel
    // under it so that both frames share a column. In a client 100 wide with a 16-pixel button,
    // the button is 84 to 100 and the field 0 to 85, sharing column 84.
    const RECT button{client.right - button_width, client.top, client.right, client.bottom};
    const RECT field{client.left, client.top, button.left + 1, client.bottom};
    FrameColour(hdc, field, GetSysColor(COLOR_WINDOWFRAME));
    RECT inside = Inflated(field, -1, -1);
    FillRect(hdc, &inside, ParentColour(hwnd, hdc, CTLCOLOR_LISTBOX));
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    DrawKnob(hdc, button, state.button_down);
    DrawArrowGlyph(hdc, button, Pointing::kDown, state.button_down, enabled);

    const std::string text = WindowText(hwnd);
    const Selected font(hdc, ControlFont(state.font));
    RECT item = Inflated(inside, -1, -1);
    // While the list is down the field loses its highlight, though the focus rectangle below is
    // still drawn.
    const bool highlighted = state.focused && !state.dropped;
    if (highlighted) FillColour(hdc, item, GetSysColor(COLOR_HIGHLIGHT));
    // Disabled wins over highlighted; otherwise the DC's current text colour stays.
    const COLORREF colour = !enabled ? GetSysColor(COLOR_GRAYTEXT) : highlighted ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetTextColor(hdc);
    const COLORREF old_colour = SetTextColor(hdc, colour);
    // The other branch only reads the mode, so the restore below is right in both cases.
    const int old_mode = highlighted ? SetBkMode(hdc, TRANSPARENT) : GetBkMode(hdc);
    RECT text_area{item.left + 2, item.top, item.right, item.bottom};
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &text_area, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetBkMode(hdc, old_mode);
    SetTextColor(hdc, old_colour);
    if (state.focused) DrawFocusRect(hdc, &item);
}

}  // namespace win16::user
