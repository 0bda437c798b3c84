// Code page 932 at the platform's edges: text inside programs is CP932,
// everything the system sees (X11, file names, the terminal) is UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win16::cp932 {

// A lead byte of a double-byte character.
constexpr bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Bytes that cannot be converted (a lone lead byte, an unassigned code)
// become U+FFFD, so that a damaged text still shows what it can.
std::string ToUtf8(std::string_view cp932);

// Empty when some character has no CP932 spelling, or the input is not UTF-8.
std::optional<std::string> FromUtf8(std::string_view utf8);

}  // namespace win16::cp932
