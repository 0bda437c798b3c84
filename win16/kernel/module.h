// The one program module that a process runs.
#pragma once

#include "win16/types.h"

namespace win16 {

// The instance (and module) handle of the running program. A process runs
// one program, so the value is fixed; handle 0 stays "none".
constexpr HINSTANCE kAppInstance = 0x0100;

// The task of the running program, for the same reason fixed.
constexpr HTASK kAppTask = 0x0200;

}  // namespace win16
