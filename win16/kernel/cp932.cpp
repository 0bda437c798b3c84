#include "kernel/cp932.h"

#include <iconv.h>

#include <cerrno>

namespace win16::cp932 {
namespace {

// One iconv descriptor per direction for the life of the process.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (Valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as it can; on an invalid sequence stops and reports
    // how many input bytes were consumed.
    bool Run(std::string_view in, std::string& out, size_t& consumed) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        size_t left = in.size();
        char buffer[256];
        bool ok = true;
        while (left > 0) {
            char* dst = buffer;
            size_t room = sizeof buffer;
            const size_t r = iconv(cd_, &src, &left, &dst, &room);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (r == static_cast<size_t>(-1) && errno != E2BIG) {
                ok = false;
                break;
            }
        }
        consumed = in.size() - left;
        return ok;
    }

private:
    iconv_t cd_;
};

Converter& ToUtf8Converter() {
    static Converter c("UTF-8", "CP932");
    return c;
}

Converter& FromUtf8Converter() {
    static Converter c("CP932", "UTF-8");
    return c;
}

// Code page 932 and UTF-8 agree on the ASCII range (0x5C is the backslash
// in both), which most file names and texts are made of.
bool IsAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

std::string ToUtf8(std::string_view text) {
    if (IsAscii(text)) return std::string(text);
    std::string out;
    Converter& c = ToUtf8Converter();
    if (!c.Valid()) return std::string(text);
    while (!text.empty()) {
        size_t consumed = 0;
        if (c.Run(text, out, consumed)) break;
        out += "\xEF\xBF\xBD";  // U+FFFD for the byte that would not convert
        text.remove_prefix(consumed + 1);
    }
    return out;
}

std::optional<std::string> FromUtf8(std::string_view text) {
    if (IsAscii(text)) return std::string(text);
    std::string out;
    size_t consumed = 0;
    Converter& c = FromUtf8Converter();
    if (!c.Valid() || !c.Run(text, out, consumed)) return std::nullopt;
    return out;
}

}  // namespace win16::cp932
