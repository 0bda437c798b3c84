// Directory listings for list boxes and combo boxes (LB_DIR, CB_DIR,
// DlgDirList): files as they are named, subdirectories as [NAME], drives
// as [-c-].
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "win16/user.h"

namespace win16::user {

// Longer names are left out, so that a selected entry with its backslash
// always fits the 80 bytes of a DOS path buffer.
constexpr size_t kMaxListedName = 76;

// The entries for a file pattern (with or without a
// directory) and DDL_ attributes, in the order the file system gives them.
std::vector<std::string> DirectoryEntries(UINT attributes, std::string_view pattern);

// How sorted lists order entries: names, then [directories], then
// [-drives-], each group by name without regard to case.
int CompareListEntries(std::string_view a, std::string_view b);

}  // namespace win16::user
