// Where a profile file named by a program really lies.
//
// A name without a directory lies in the Windows directory. A file in the
// program's own directory, when the user cannot write there or the program
// is installed (see installed_layout.h), is read from and written to a
// per-user copy in the Windows directory instead, as later Windows versions
// redirected old programs' writes; the copy starts as the original at its
// first write.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kernel/file_replace.h"

namespace win16::kernel {

struct ProfilePaths {
    std::string read_from;  // the copy once it exists, else the original
    std::string write_to;
    // What lay at read_from when the lookup looked just now, when it did:
    // the call that asked need not look again.
    bool looked = false;
    std::optional<FileIdentity> read_from_identity;
};

// Empty when the name cannot be a path (bad code page 932, unknown drive).
std::optional<ProfilePaths> LocateProfile(std::string_view dos_file);

// Forgets what was found out about directories' writability.
void ResetProfileLocations();

}  // namespace win16::kernel
