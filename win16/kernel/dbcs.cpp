#include "kernel/dbcs.h"

namespace win16::dbcs {

int CompareNoCase(std::string_view a, std::string_view b) {
    size_t i = 0;
    while (i < a.size() && i < b.size()) {
        const size_t len = CharLength(a, i);
        for (size_t k = 0; k < len && i + k < b.size(); ++k) {
            // Folding applies to the single-byte characters only.
            const unsigned char ca = static_cast<unsigned char>(len == 1 ? AsciiUpper(a[i + k]) : a[i + k]);
            const unsigned char cb = static_cast<unsigned char>(len == 1 ? AsciiUpper(b[i + k]) : b[i + k]);
            if (ca != cb) return ca < cb ? -1 : 1;
        }
        i += len;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

size_t FindChar(std::string_view text, char c, size_t from) {
    for (size_t i = from; i < text.size(); i += CharLength(text, i))
        if (text[i] == c) return i;
    return std::string_view::npos;
}

size_t FindLastChar(std::string_view text, char c) {
    size_t found = std::string_view::npos;
    for (size_t i = 0; i < text.size(); i += CharLength(text, i))
        if (text[i] == c) found = i;
    return found;
}

std::string_view CutToFit(std::string_view text, size_t max_bytes) {
    if (text.size() <= max_bytes) return text;
    size_t end = 0;
    while (end < max_bytes) {
        const size_t len = CharLength(text, end);
        if (end + len > max_bytes) break;
        end += len;
    }
    return text.substr(0, end);
}

size_t LastCharOffset(std::string_view text) {
    size_t last = std::string_view::npos;
    for (size_t i = 0; i < text.size(); i += CharLength(text, i)) last = i;
    return last;
}

}  // namespace win16::dbcs
