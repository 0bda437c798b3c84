// SC_SIZE where no window manager sizes the window: from a press on the
// sizing frame, the edge or corner pressed follows the pointer until the
// release; from the keyboard (サイズ変更), the first arrow picks the edge
// that way, the arrows move it, Enter keeps and Esc undoes. The window is
// sized as it goes, never below the smallest size a window may have.
#pragma once

#include "win16/user.h"

namespace win16::user {

// `command` is SC_SIZE with the edge in its low bits (1 left ... 8 bottom
// right) when the mouse sizes the window, without when the keyboard does.
void TrackSize(HWND hwnd, UINT command, POINT screen_point);

}  // namespace win16::user
