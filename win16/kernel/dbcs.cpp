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

std::string FoldCase(std::string_view text) {
    std::string folded(text);
    for (size_t i = 0; i < folded.size(); i += CharLength(text, i))
        if (CharLength(text, i) == 1) folded[i] = AsciiUpper(folded[i]);
    return folded;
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

namespace {

bool SameChar(std::string_view a, size_t i, std::string_view b, size_t j) {
    const size_t len = CharLength(a, i);
    if (len != CharLength(b, j)) return false;
    if (len == 1) return AsciiUpper(a[i]) == AsciiUpper(b[j]);
    return a.substr(i, 2) == b.substr(j, 2);
}

bool Glob(std::string_view pattern, std::string_view name) {
    size_t p = 0, n = 0;
    size_t star_p = std::string_view::npos, star_n = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star_p = ++p;
            star_n = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || SameChar(pattern, p, name, n))) {
            p += CharLength(pattern, p);
            n += CharLength(name, n);
        } else if (star_p != std::string_view::npos) {
            // Let the last star take one more character and try again.
            p = star_p;
            star_n += CharLength(name, star_n);
            n = star_n;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
    if (Glob(pattern, name)) return true;
    const bool has_dot = FindChar(name, '.') != std::string_view::npos;
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*")
        return !has_dot && Glob(pattern.substr(0, pattern.size() - 2), name);
    if (!pattern.empty() && pattern.back() == '.' && LastCharOffset(pattern) == pattern.size() - 1)
        return !has_dot && Glob(pattern.substr(0, pattern.size() - 1), name);
    return false;
}

}  // namespace win16::dbcs
