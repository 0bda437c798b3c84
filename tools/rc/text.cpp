#include "text.h"


#include "kernel/cp932.h"

namespace rc {
namespace {

// Length of the UTF-8 sequence starting at `s[i]`, 0 when it is malformed.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) n = 3;
    else if (c >= 0xF0 && c <= 0xF4) n = 4;
    else return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    }
    return n;
}

// Names the first character of `utf8` that code page 932 cannot spell.
std::string DescribeUnencodable(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
        const size_t n = Utf8SequenceLength(utf8, i);
        if (n == 0) return "the text is not valid UTF-8";
        const std::string_view ch = utf8.substr(i, n);
        if (!win16::cp932::FromUtf8(ch)) return "'" + std::string(ch) + "' has no code page 932 spelling";
        i += n;
    }
    return "the text cannot be stored in code page 932";
}

class TextCooker {
public:
    explicit TextCooker(const Token& string) : token_(string), raw_(string.text) {}

    std::string Cook() {
        while (pos_ < raw_.size()) {
            const char c = raw_[pos_];
            if (c == '"') {
                run_ += '"';
                pos_ += 2;  // the lexer only lets doubled quotes through
            } else if (c == '\\') {
                Escape();
            } else {
                run_ += c;
                ++pos_;
            }
        }
        Flush();
        return out_;
    }

private:
    void Flush() {
        if (run_.empty()) return;
        const std::optional<std::string> bytes = win16::cp932::FromUtf8(run_);
        if (!bytes) throw CompileError(token_.where, DescribeUnencodable(run_));
        out_ += *bytes;
        run_.clear();
    }

    void Escape() {
        Flush();
        const char e = pos_ + 1 < raw_.size() ? raw_[pos_ + 1] : '\0';
        pos_ += 2;
        switch (e) {
        case 'n': out_ += '\n'; return;
        case 't': out_ += '\t'; return;
        case 'r': out_ += '\r'; return;
        case '\\': out_ += '\\'; return;
        case '"': out_ += '"'; return;
        case '\'': out_ += '\''; return;
        case 'x': Numeric(16, 2, 0); return;
        default: break;
        }
        if (e >= '0' && e <= '7') {
            Numeric(8, 3, 1);
            return;
        }
        throw CompileError(token_.where, std::string("unknown escape '\\") + e + "' in string");
    }

    // \x and octal escapes; octal digits start one character earlier.
    void Numeric(int base, size_t max_digits, size_t back) {
        pos_ -= back;
        unsigned value = 0;
        size_t digits = 0;
        for (; digits < max_digits && pos_ < raw_.size(); ++digits, ++pos_) {
            const char d = raw_[pos_];
            int v = -1;
            if (d >= '0' && d <= '9') v = d - '0';
            else if (base == 16 && d >= 'a' && d <= 'f') v = d - 'a' + 10;
            else if (base == 16 && d >= 'A' && d <= 'F') v = d - 'A' + 10;
            if (v < 0 || v >= base) break;
            value = value * static_cast<unsigned>(base) + static_cast<unsigned>(v);
        }
        if (digits == 0) throw CompileError(token_.where, "'\\x' needs hexadecimal digits");
        if (value > 0xFF) throw CompileError(token_.where, "escape value is larger than a byte");
        out_ += static_cast<char>(value);
    }

    const Token& token_;
    std::string_view raw_;
    size_t pos_ = 0;
    std::string run_;  // UTF-8 not yet converted
    std::string out_;
};

}  // namespace

std::string CookText(const Token& string) { return TextCooker(string).Cook(); }

std::string CookFileName(const Token& string) {
    std::string out;
    const std::string& raw = string.text;
    for (size_t i = 0; i < raw.size(); ++i) {
        out += raw[i];
        if ((raw[i] == '\\' || raw[i] == '"') && i + 1 < raw.size() && raw[i + 1] == raw[i]) ++i;
    }
    return out;
}

std::string UpperName(std::string_view name) {
    std::string out(name);
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        if (win16::cp932::IsLeadByte(c)) {
            ++i;  // a trail byte may look like a lower-case letter
        } else if (c >= 'a' && c <= 'z') {
            out[i] = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

}  // namespace rc
