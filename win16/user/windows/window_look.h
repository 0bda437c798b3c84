// A window as the presentation is told of it (user/presentation.h).
#pragma once

#include "user/presentation.h"
#include "win16/user.h"

namespace win16::user {

// What the host needs to show `hwnd` as it is now; unhosted for a child,
// the desktop or an unknown window.
WindowLook LookOf(HWND hwnd);

}  // namespace win16::user
