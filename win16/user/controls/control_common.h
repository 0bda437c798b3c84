// What every control does alike: telling its parent, reading mouse and key
// messages, telling the dialog manager about the focus.
#pragma once

#include "win16/user.h"

namespace win16::user {

// WM_COMMAND to the parent: the id in wParam, the control and `code` in lParam.
void NotifyParent(HWND control, WORD code);

inline POINT PointFrom(LPARAM lParam) {
    return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}
// A key message that the keyboard repeats while the key is held.
inline bool IsRepeat(LPARAM lParam) { return (lParam & (1L << 30)) != 0; }

// A control of a dialog got the focus.
void ControlGotFocus(HWND control);

inline DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

}  // namespace win16::user
