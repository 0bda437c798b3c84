// The system menu: each window's own copy of the standard one, and its
// pop-up.
#pragma once

#include "win16/user.h"

namespace win16::user {

// Fills a new pop-up menu with the standard items of Japanese Windows 3.1.
HMENU MakeStandardSystemMenu();

// Whether the window's styles and state allow the standard system command
// (its low four bits cleared): no sizing without a sizing frame, no
// minimise or maximise without their boxes, a restore only from an icon or
// a maximised window, no move or size of a maximised one. The system menu
// greys what is not allowed, and DefWindowProc refuses it.
bool SystemCommandAllowed(HWND hwnd, UINT command);

// Pops the window's system menu up at `screen_point` and runs its loop: the
// window gets WM_INITMENU and WM_INITMENUPOPUP before, and the command
// chosen (if enabled) as a posted WM_SYSCOMMAND after. The standard items
// are greyed or enabled by SystemCommandAllowed first, so that the window's
// own WM_INITMENUPOPUP has the last word. From the keyboard
// (SC_KEYMENU) its first item is lit.
void TrackSystemMenu(HWND hwnd, POINT screen_point, bool by_keyboard = false);

}  // namespace win16::user
