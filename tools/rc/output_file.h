// Writes a file so that it is either complete or absent: the text goes to a
// temporary file beside it, which is then renamed over the target. Only a
// regular file is replaced so: a FIFO or a device (/dev/stdout) is written
// where it stands, and a directory is refused.
#pragma once

#include <string>
#include <string_view>

namespace rc {

// Empty on success, else a description of what failed.
std::string WriteFileAtomically(const std::string& path, std::string_view contents);

}  // namespace rc
