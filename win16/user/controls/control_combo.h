// The COMBOBOX class: a drop-down list (CBS_DROPDOWNLIST): a field showing
// the selected item, a button, and a list that drops down as a pop-up
// window of its own.
#pragma once

#include "win16/user.h"

namespace win16::user {

struct ComboState {
    HWND list = 0;  // the drop-down list (class ComboLBox), owned by the dialog
    int list_height = 0;  // the dropped list's height: the rest of the template's height
    bool dropped = false;
    bool focused = false;
    bool button_down = false;  // the mouse holds the combo
    int selection_before_drop = CB_ERR;
    HFONT font = 0;
};

void PaintCombo(HWND hwnd, HDC hdc, const ComboState& state);

}  // namespace win16::user
