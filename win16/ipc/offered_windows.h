// The windows this program lets other programs reach: its top-level
// windows of classes of its own. The platform's own windows (the desktop,
// icon titles, dialogs and other system classes) stay private.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "win16/types.h"

namespace win16::ipc {

// The first offered window of `class_name` (ASCII case ignored) whose
// title is `title` exactly when one is given; `only` narrows the choice to
// that handle. 0 when there is none.
HWND OfferedWindow(std::string_view class_name, const std::string* title, HWND only = 0);

// The class names of the offered windows, each once.
std::vector<std::string> OfferedClasses();

}  // namespace win16::ipc
