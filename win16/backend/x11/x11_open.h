// Opening the X11 presentation, for code that must not see Xlib.
#pragma once

#include <memory>

#include "user/presentation.h"

namespace win16::x11 {

// The X11 presentation on `display_name` (nullptr: $DISPLAY), every window
// drawn `scale` times larger (0: twice on a desktop of 144 DPI or more,
// else once); nullptr when the display cannot be opened.
std::unique_ptr<user::Presentation> OpenX11Presentation(const char* display_name, int scale);

}  // namespace win16::x11
