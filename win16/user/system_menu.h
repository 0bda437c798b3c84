// The system menu: each window's own copy of the standard one, and its
// pop-up.
#pragma once

#include "win16/user.h"

namespace win16::user {

// Fills a new pop-up menu with the standard items of Japanese Windows 3.1.
HMENU MakeStandardSystemMenu();

// Pops the window's system menu up at `screen_point` and runs its loop: the
// window gets WM_INITMENU and WM_INITMENUPOPUP before, and the command
// chosen (if enabled) as a posted WM_SYSCOMMAND after. From the keyboard
// (SC_KEYMENU) its first item is lit.
void TrackSystemMenu(HWND hwnd, POINT screen_point, bool by_keyboard = false);

}  // namespace win16::user
