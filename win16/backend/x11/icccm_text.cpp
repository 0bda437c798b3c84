#include "backend/x11/icccm_text.h"

#include <algorithm>
#include <array>
#include <vector>

#include "kernel/cp932.h"

namespace win16::x11 {
namespace {

// One character of UTF-8 text: its code point and its bytes.
struct Utf8Char {
    char32_t code = 0;
    std::string_view bytes;
};

// The character at the front of `text`, taken off it; empty where the
// bytes are not the shortest UTF-8 spelling of a scalar value.
std::optional<Utf8Char> TakeChar(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || length > text.size()) return std::nullopt;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) != 0x80) return std::nullopt;
        code = (code << 6) | (c & 0x3F);
    }
    constexpr std::array<char32_t, 5> kShortest = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kShortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    Utf8Char taken{code, text.substr(0, length)};
    text.remove_prefix(length);
    return taken;
}

constexpr bool IsLatin1(char32_t c) { return c == '\t' || c == '\n' || (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF); }
constexpr bool IsHalfWidthKana(char32_t c) { return c >= 0xFF61 && c <= 0xFF9F; }

// Characters of code page 932's JIS X 0208 rows that Xlib spells in
// another set: the Greek and Baltic sets come before JIS X 0208 in its
// order, and its JIS X 0208 table has other characters than code page 932
// at seven codes (a wave dash where code page 932 has a full-width tilde).
constexpr std::array<char32_t, 12> kSpelledElsewhere = {
    0x2015, 0x2018, 0x2019, 0x201C, 0x201D,                  // ― ‘ ’ “ ”
    0x2225, 0xFF0D, 0xFF3C, 0xFF5E, 0xFFE0, 0xFFE1, 0xFFE2,  // ∥ － ＼ ～ ￠ ￡ ￢
};

// Row (1-94) and cell (1-94) of a Shift_JIS double-byte code.
struct JisCode {
    int row = 0;
    int cell = 0;
};

JisCode FromShiftJis(unsigned char lead, unsigned char trail) {
    const int pair = lead <= 0x9F ? lead - 0x81 : lead - 0xC1;
    const int cell = trail - (trail >= 0x80 ? 0x41 : 0x40) + 1;
    return cell > 94 ? JisCode{pair * 2 + 2, cell - 94} : JisCode{pair * 2 + 1, cell};
}

// JIS X 0208's symbols, digits, kana, box drawing and kanji; rows 6 and 7
// (Greek, Cyrillic) go to ISO 8859-7 and -5 in Xlib, and the rows beyond
// 84 and row 13 are code page 932's own.
constexpr bool IsJisX0208Row(int row) { return (row >= 1 && row <= 5) || row == 8 || (row >= 16 && row <= 84); }

std::optional<JisCode> JisX0208Code(const Utf8Char& c) {
    if (std::find(kSpelledElsewhere.begin(), kSpelledElsewhere.end(), c.code) != kSpelledElsewhere.end()) return std::nullopt;
    const std::optional<std::string> sjis = cp932::FromUtf8(c.bytes);
    if (!sjis || sjis->size() != 2) return std::nullopt;
    const JisCode code = FromShiftJis(static_cast<unsigned char>((*sjis)[0]), static_cast<unsigned char>((*sjis)[1]));
    if (!IsJisX0208Row(code.row)) return std::nullopt;
    return code;
}

// Compound text from the initial state (ASCII on the left half, Latin-1 on
// the right), designating a set only when the next character needs it
// and never going back at the end, as Xlib does.
class CompoundTextWriter {
public:
    bool Add(const Utf8Char& c) {
        if (c.code >= 0x20 && c.code <= 0x7E) {
            Designate(left_, Set::kAscii, "\x1B(B");
            out_ += static_cast<char>(c.code);
        } else if (c.code >= 0xA0 && c.code <= 0xFF) {
            Designate(right_, Set::kLatin1, "\x1B-A");
            out_ += static_cast<char>(c.code);
        } else if (IsHalfWidthKana(c.code)) {
            Designate(right_, Set::kKatakana, "\x1B)I");
            out_ += static_cast<char>(c.code - 0xFF61 + 0xA1);
        } else if (const std::optional<JisCode> jis = JisX0208Code(c)) {
            Designate(left_, Set::kJisX0208, "\x1B$(B");
            out_ += static_cast<char>(jis->row + 0x20);
            out_ += static_cast<char>(jis->cell + 0x20);
        } else {
            return false;
        }
        return true;
    }
    std::string Take() { return std::move(out_); }

private:
    enum class Set { kAscii, kJisX0208, kLatin1, kKatakana };
    void Designate(Set& half, Set set, const char* escape) {
        if (half == set) return;
        half = set;
        out_ += escape;
    }

    Set left_ = Set::kAscii;
    Set right_ = Set::kLatin1;
    std::string out_;
};

std::optional<std::vector<Utf8Char>> Decode(std::string_view utf8) {
    std::vector<Utf8Char> chars;
    while (!utf8.empty()) {
        const std::optional<Utf8Char> c = TakeChar(utf8);
        if (!c) return std::nullopt;
        chars.push_back(*c);
    }
    return chars;
}

}  // namespace

std::optional<IcccmText> ToIcccmText(std::string_view utf8) {
    const std::optional<std::vector<Utf8Char>> chars = Decode(utf8);
    if (!chars) return std::nullopt;
    if (std::all_of(chars->begin(), chars->end(), [](const Utf8Char& c) { return IsLatin1(c.code); })) {
        std::string latin1;
        for (const Utf8Char& c : *chars) latin1 += static_cast<char>(c.code);
        return IcccmText{IcccmText::Type::kString, std::move(latin1)};
    }
    CompoundTextWriter writer;
    for (const Utf8Char& c : *chars) {
        if (!writer.Add(c)) return std::nullopt;
    }
    return IcccmText{IcccmText::Type::kCompoundText, writer.Take()};
}

}  // namespace win16::x11
