// Byte-level helpers for code page 932 text: walking it one character at a
// time and comparing it with ASCII-only case folding, so that the second
// byte of a double-byte character is never taken for a letter, a backslash
// or a bracket.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "kernel/cp932.h"

namespace win16::dbcs {

// Length of the character that starts at `pos`: 2 for a lead byte with a
// trail byte behind it, else 1.
constexpr size_t CharLength(std::string_view text, size_t pos) {
    return (cp932::IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size()) ? 2 : 1;
}

constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Compares as Windows did for names: ASCII letters without case, every
// other byte (double-byte characters whole) exactly. <0, 0 or >0.
int CompareNoCase(std::string_view a, std::string_view b);
inline bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}
// `text` with the ASCII letters of its single-byte characters in upper
// case: two names are EqualNoCase exactly when their folded forms are equal.
std::string FoldCase(std::string_view text);

// Offset of the first single-byte `c` that is a character of its own (not
// a trail byte), or npos.
size_t FindChar(std::string_view text, char c, size_t from = 0);
// Offset of the last such `c`, or npos.
size_t FindLastChar(std::string_view text, char c);

// The longest prefix of `text` of at most `max_bytes` bytes that does not
// end in half a double-byte character.
std::string_view CutToFit(std::string_view text, size_t max_bytes);

// Offset of the last character of `text` (npos when empty).
size_t LastCharOffset(std::string_view text);

// Whether `name` matches a DOS wildcard pattern: '*' stands for any run of
// characters, '?' for one character (a double-byte one counts as one),
// ASCII case ignored. As Windows reads long names, "X.*" also matches a
// bare X and "X." only a name without a dot.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace win16::dbcs
