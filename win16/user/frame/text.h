// Text going into a program's buffer, the Windows way.
#pragma once

#include <string>
#include <string_view>

#include "win16/types.h"

namespace win16::user {

// Copies at most `size` - 1 bytes, never half a double-byte character, and
// the terminator; returns the bytes copied (0 with no room at all).
int CopyToBuffer(std::string_view text, LPSTR buffer, int size);

// A program's string, or empty for NULL.
inline std::string_view FromProgram(LPCSTR text) { return text ? std::string_view(text) : std::string_view(); }

}  // namespace win16::user
