// What WinHelp keeps: the viewer it started for this program.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace win16::help {

// The viewer's name; it lies beside the program file, or among an
// installed program's helpers (PREFIX/libexec/<module>).
constexpr const char* kViewerName = "winhelp";

// The process of the viewer while it runs.
std::optional<pid_t> RunningViewer();

}  // namespace win16::help
