// Per-user directories of the running program.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace win16::kernel {

// The user's base directory that `variable` (XDG_CONFIG_HOME, ...) names,
// or `in_home` ("/.config", ...) below the home where it names none.
std::string BaseDirectory(const char* variable, const char* in_home);

// $XDG_CONFIG_HOME/<module name> (default ~/.config/<module name>), as a
// Unix path; not created.
std::string UserConfigDirectory();
// $XDG_CACHE_HOME/<module name> (default ~/.cache/<module name>): what may
// be lost and worked out again; not created.
std::string UserCacheDirectory();

// Creates `path` and its missing parents; the ones made get `mode`. True
// when a directory stands there afterwards.
bool MakeDirectories(const std::string& path, mode_t mode);

// The Unix directory part of a path ("/" for a file in the root).
std::string ParentDirectory(const std::string& path);

}  // namespace win16::kernel
