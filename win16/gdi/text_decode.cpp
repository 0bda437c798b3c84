#include "gdi/text_decode.h"

#include <memory>

#include "kernel/cp932.h"
#include "kernel/dbcs.h"

namespace win16::gdi {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kUnknown = 0xFFFFFFFF;

char32_t FirstCodePoint(const std::string& utf8) {
    if (utf8.empty()) return kReplacement;
    const auto b = [&](size_t i) { return static_cast<unsigned char>(utf8[i]); };
    const unsigned char c = b(0);
    if (c < 0x80) return utf8.size() == 1 ? c : kReplacement;
    if ((c & 0xE0) == 0xC0 && utf8.size() == 2) return ((c & 0x1F) << 6) | (b(1) & 0x3F);
    if ((c & 0xF0) == 0xE0 && utf8.size() == 3) return ((c & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    if ((c & 0xF8) == 0xF0 && utf8.size() == 4)
        return ((c & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    return kReplacement;
}

// Every code seen once, converted once: a code page 932 character is one
// or two bytes, so 64K entries cover them all.
class CharCache {
public:
    char32_t Lookup(std::string_view bytes) {
        const unsigned code = bytes.size() == 2 ? (static_cast<unsigned char>(bytes[0]) << 8) |
                                                      static_cast<unsigned char>(bytes[1])
                                                : static_cast<unsigned char>(bytes[0]);
        char32_t& slot = table_[code];
        if (slot == kUnknown) slot = FirstCodePoint(cp932::ToUtf8(bytes));
        return slot;
    }

    CharCache() : table_(std::make_unique<char32_t[]>(65536)) {
        for (unsigned i = 0; i < 65536; ++i) table_[i] = kUnknown;
    }

private:
    std::unique_ptr<char32_t[]> table_;
};

CharCache& Cache() {
    static CharCache cache;
    return cache;
}

}  // namespace

char32_t DecodeCharAt(std::string_view text, size_t pos, size_t& length) {
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c < 0x80) {
        length = 1;
        return c;
    }
    length = dbcs::CharLength(text, pos);
    return Cache().Lookup(text.substr(pos, length));
}

void DecodeText(std::string_view text, std::vector<char32_t>& out) {
    for (size_t pos = 0; pos < text.size();) {
        size_t length;
        out.push_back(DecodeCharAt(text, pos, length));
        pos += length;
    }
}

}  // namespace win16::gdi
