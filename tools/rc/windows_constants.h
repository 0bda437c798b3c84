// The constants that a Windows 3.1 resource script takes from <windows.h>:
// window, dialog and control styles, the dialog command ids, WM_USER.
// They are macros that every script starts with, so #ifdef and #undef see them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace rc {

struct WindowsConstant {
    std::string_view name;
    uint32_t value;
};

std::span<const WindowsConstant> WindowsConstants();

// <windows.h> stands for these constants; including it changes nothing.
bool IsWindowsHeader(std::string_view name);

}  // namespace rc
