// Which display a program's windows go to, as the scope in which one copy
// runs per user and in which its messages travel: each X display is a scope
// of its own, and so is running headless.
#pragma once

#include <optional>
#include <string>

namespace win16::kernel {

// The X display the environment asks for: $DISPLAY, unless it is empty or
// NOZOS_DISPLAY=none asks for none.
std::optional<std::string> WantedXDisplay();

// "headless" without an X display; otherwise "x11-" and the display's name
// without its screen number, "unix:" taken as the local host (":0", ":0.1"
// and "unix:0" are one display), other characters than letters, digits,
// '.', ':' and '-' written as '_'.
std::string DisplayScope(const std::optional<std::string>& x_display);

}  // namespace win16::kernel
