// Per-user directories of the running program.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace win16::kernel {

// $XDG_CONFIG_HOME/<module name> (default ~/.config/<module name>), as a
// Unix path; not created.
std::string UserConfigDirectory();

// Creates `path` and its missing parents; the ones made get `mode`. True
// when a directory stands there afterwards.
bool MakeDirectories(const std::string& path, mode_t mode);

// The Unix directory part of a path ("/" for a file in the root).
std::string ParentDirectory(const std::string& path);

}  // namespace win16::kernel
