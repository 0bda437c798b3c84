// The BUTTON class: push buttons, check boxes, radio buttons, group boxes.
#pragma once

#include "win16/user.h"

namespace win16::user {

struct ButtonState {
    UINT check = BST_UNCHECKED;
    bool pushed = false;   // drawn pressed in
    bool focused = false;
    bool mouse_down = false;  // a press that started on the button, tracked with the capture
    bool space_down = false;
    HFONT font = 0;
};

inline UINT ButtonType(DWORD style) { return style & 0x0F; }
inline bool IsPushType(UINT type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW || type == BS_USERBUTTON; }
inline bool IsRadioType(UINT type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

// Paints the whole button as it stands.
void PaintButton(HWND hwnd, HDC hdc, const ButtonState& state);

}  // namespace win16::user
