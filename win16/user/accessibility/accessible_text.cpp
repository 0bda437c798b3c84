#include "user/accessibility/accessible_text.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "kernel/cp932.h"
#include "kernel/dbcs.h"

namespace win16::user {

ShownLabel LabelOf(std::string_view cp932) {
    std::string shown;
    std::string mnemonic;
    for (size_t i = 0; i < cp932.size();) {
        const bool marked = cp932[i] == '&' && i + 1 < cp932.size();
        if (marked) ++i;
        const size_t length = dbcs::CharLength(cp932, i);
        const std::string_view character = cp932.substr(i, length);
        if (marked && character != "&" && mnemonic.empty()) mnemonic = cp932::ToUtf8(character);
        shown += character;
        i += length;
    }
    ShownLabel label{cp932::ToUtf8(shown), {}};
    if (!mnemonic.empty()) {
        for (char& c : mnemonic) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        label.key_binding = "<Alt>" + mnemonic;
    }
    return label;
}

std::string WindowTextOf(HWND hwnd) {
    char text[1024];
    const int length = GetWindowText(hwnd, text, sizeof text);
    return std::string(text, static_cast<size_t>(length > 0 ? length : 0));
}

std::string ClassNameOf(HWND hwnd) {
    char name[64];
    const int length = GetClassName(hwnd, name, sizeof name);
    return std::string(name, static_cast<size_t>(length > 0 ? length : 0));
}

RECT ScreenRectOf(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

int CharacterCount(std::string_view utf8) {
    int count = 0;
    for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

std::string CharacterSlice(std::string_view utf8, int start, int end) {
    std::string slice;
    int index = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const bool continuation = (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80;
        if (!continuation && i > 0) ++index;
        if (index >= start && (end < 0 || index < end)) slice += utf8[i];
    }
    return slice;
}

namespace {

std::vector<std::string_view> Characters(std::string_view utf8) {
    std::vector<std::string_view> characters;
    size_t start = 0;
    for (size_t i = 1; i <= utf8.size(); ++i) {
        if (i == utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
            characters.push_back(utf8.substr(start, i - start));
            start = i;
        }
    }
    return characters;
}

bool IsBlank(std::string_view c) { return c == " " || c == "\t" || c == "\n" || c == "\u3000"; }

}  // namespace

TextSpan SpanAround(std::string_view utf8, int offset, TextUnit unit) {
    const std::vector<std::string_view> characters = Characters(utf8);
    const int count = static_cast<int>(characters.size());
    offset = std::clamp(offset, 0, count);
    if (unit == TextUnit::kCharacter) return TextSpan{offset, std::min(offset + 1, count)};
    // A line ends after its break; a word after the blanks that follow it.
    const auto ends_before = [&](int i) {
        if (unit == TextUnit::kLine) return characters[i - 1] == "\n";
        return IsBlank(characters[i - 1]) && !IsBlank(characters[i]);
    };
    TextSpan span{offset, offset};
    while (span.start > 0 && !(span.start < count && ends_before(span.start))) --span.start;
    while (span.end < count && !(span.end > offset && ends_before(span.end))) ++span.end;
    return span;
}

int CharacterOffset(std::string_view cp932, size_t byte_offset) {
    return CharacterCount(cp932::ToUtf8(cp932.substr(0, std::min(byte_offset, cp932.size()))));
}

}  // namespace win16::user
