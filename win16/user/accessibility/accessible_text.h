// The texts of the accessible tree: windows' and items' code page 932
// texts as a reader is given them.
#pragma once

#include <string>
#include <string_view>

#include "win16/user.h"

namespace win16::user {

// A label as shown: the '&' that marks the mnemonic taken out ("&&" is one
// '&'), and the mnemonic as a key binding ("<Alt>s"), empty for none.
struct ShownLabel {
    std::string text;  // UTF-8
    std::string key_binding;
};
ShownLabel LabelOf(std::string_view cp932);

// The window's text (WM_GETTEXT), in code page 932.
std::string WindowTextOf(HWND hwnd);
std::string ClassNameOf(HWND hwnd);
RECT ScreenRectOf(HWND hwnd);

// How many characters a UTF-8 text holds.
int CharacterCount(std::string_view utf8);
// Characters [start, end) of a UTF-8 text; end -1 for the rest.
std::string CharacterSlice(std::string_view utf8, int start, int end);
// The character, word or line of a UTF-8 text around the character at
// `offset` (clamped to the text), as [start, end) in characters. A word
// runs up to the next one, the blanks after it included; a line up to its
// line break, included.
enum class TextUnit { kCharacter, kWord, kLine };
struct TextSpan {
    int start = 0;
    int end = 0;
    bool operator==(const TextSpan&) const = default;
};
TextSpan SpanAround(std::string_view utf8, int offset, TextUnit unit);

// The character offset of a byte offset into a code page 932 text.
int CharacterOffset(std::string_view cp932, size_t byte_offset);

}  // namespace win16::user
