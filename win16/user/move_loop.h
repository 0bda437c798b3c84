// SC_MOVE: the window follows the pointer from the press that started it
// until the release, or, released where it was pressed, it was a click,
// which on an icon opens its system menu as in Windows 3.1; from the
// keyboard the arrows move it, Enter keeps and Esc undoes. The window is
// shown on its way and moved once, by SetWindowPos, so that it gets one
// WM_MOVE.
#pragma once

#include "win16/user.h"

namespace win16::user {

// `command` is SC_MOVE with HTCAPTION in its low bits when the mouse moves
// the window, without when the keyboard does.
void TrackMove(HWND hwnd, UINT command, POINT screen_point);

}  // namespace win16::user
