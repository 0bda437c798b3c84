// Which presentation a program gets, from its environment: none at all
// (NOZOS_DISPLAY=none, or no DISPLAY), else the X server of DISPLAY,
// drawn NOZOS_SCALE (1, 2 or 3) times larger; a display that cannot be
// opened leaves the program headless, with a note on standard error.
#pragma once

#include <memory>

#include "user/presentation.h"

namespace win16::user {

std::unique_ptr<Presentation> PresentationFromEnvironment();

}  // namespace win16::user
