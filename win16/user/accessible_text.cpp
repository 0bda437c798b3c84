#include "user/accessible_text.h"

#include <algorithm>
#include <cctype>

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

int CharacterOffset(std::string_view cp932, size_t byte_offset) {
    return CharacterCount(cp932::ToUtf8(cp932.substr(0, std::min(byte_offset, cp932.size()))));
}

}  // namespace win16::user
