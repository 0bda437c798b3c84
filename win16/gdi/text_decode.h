// Code page 932 text as the characters a font draws.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace win16::gdi {

// The character at `pos` and its length in bytes (1 or 2). Bytes that
// code page 932 does not assign become U+FFFD.
char32_t DecodeCharAt(std::string_view text, size_t pos, size_t& length);

// All of `text`, appended to `out`.
void DecodeText(std::string_view text, std::vector<char32_t>& out);

}  // namespace win16::gdi
