// X key symbols as Windows 3.1 virtual keys, and the lParam of a key
// message.
#pragma once

#include <X11/Xlib.h>

#include "win16/user.h"

namespace win16::x11 {

// The virtual key of a key's unshifted symbol; 0 when Windows 3.1 had none.
WPARAM VirtualKeyOf(KeySym symbol);

// Keys of the enhanced keyboard's extra block (arrows, Insert, Delete,
// Home, End, the page keys, the right Ctrl and Alt, keypad Enter and /).
bool IsExtendedKey(KeySym symbol);

struct KeyStroke {
    unsigned keycode = 0;
    bool extended = false;
    bool alt = false;       // the context code: Alt was held
    bool was_down = false;  // an auto-repeat
    bool release = false;
};

// Repeat count 1, the scan code, and the flags in bits 24, 29, 30 and 31.
LPARAM KeyLParam(const KeyStroke& stroke);

}  // namespace win16::x11
