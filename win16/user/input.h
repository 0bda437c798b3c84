// The input side of the queue: the cursor, the keys held down, and the time
// and place of the last message retrieved. The presentation backend (and a
// test acting as the user) hands input in here.
#pragma once

#include <array>

#include "win16/user.h"

namespace win16::user {

struct InputState {
    POINT cursor{};
    std::array<BYTE, 256> keys{};  // bit 7: down, bit 0: toggled
    LONG message_time = 0;
    DWORD message_pos = 0;
};

// Posts a keyboard or mouse message as the user's input: stamps it with
// the time and the cursor (a mouse message's point, screen coordinates, in
// `screen_point`), and keeps the key state that GetKeyState reports.
BOOL PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, POINT screen_point);

// A turn of the mouse wheel over `under` by `distance` (WHEEL_DELTA a
// notch, positive away from the user): WM_MOUSEWHEEL to the focus window,
// or to `under` when no window has the focus.
BOOL PostWheel(HWND under, int distance, POINT screen_point);

}  // namespace win16::user
