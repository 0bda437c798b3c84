// wsprintf: the formatting subset of Windows 3.1.
#include <cstring>
#include <string>

#include "kernel/dbcs.h"
#include "win16/user.h"

namespace {

// Leaves room for 1023 bytes of text.
constexpr size_t kMaxOutput = 1024;  // with the terminator

struct Field {
    bool left = false;
    bool zero = false;
    bool alternate = false;
    bool wide = false;  // 'l': a 32-bit value
    int width = 0;
    // -1 means no precision was given, which differs from 0: "%s" prints the whole string, "%.0s"
    // nothing.
    int precision = -1;
    char conversion = 0;
};

// Reads flags, width, precision, size and conversion in that order and returns where the text goes
// on. "-08.3lX" sets left, zero and wide, width 8, precision 3 and conversion X. A zero counts as
// a flag only before the first other digit of the width.
const char* ParseField(const char* p, Field& field) {
    for (;; ++p) {
        if (*p == '-') field.left = true;
        else if (*p == '0') field.zero = true;
        else if (*p == '#') field.alternate = true;
        else break;
    }
    while (*p >= '0' && *p <= '9') field.width = field.width * 10 + (*p++ - '0');
    if (*p == '.') {
        field.precision = 0;
        for (++p; *p >= '0' && *p <= '9'; ++p) field.precision = field.precision * 10 + (*p - '0');
    }
    if (*p == 'l' || *p == 'L') {
        field.wide = true;
        ++p;
    }
    field.conversion = *p;
    // Stays on the terminator when the format ends inside a field, so the caller's loop stops
    // there and does not run past the end.
    return *p != '\0' ? p + 1 : p;
}

void Pad(std::string& out, const std::string& body, const Field& field, char fill = ' ') {
    const size_t width = static_cast<size_t>(field.width);
    // The width is a minimum; a longer body is never cut.
    if (body.size() >= width) {
        out += body;
    } else if (field.left) {
        out += body;
        out.append(width - body.size(), ' ');
    } else {
        out.append(width - body.size(), fill);
        out += body;
    }
}

std::string Digits(uint32_t value, unsigned base, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    // Digits come out lowest first and are put in front: 26 in base 16 gives "a", then "1a". The
    // body runs at least once, so zero prints as "0".
    do {
        text.insert(text.begin(), digits[value % base]);
        value /= base;
    } while (value != 0);
    return text;
}

void FormatNumber(std::string& out, const Field& field, bool negative, uint32_t magnitude) {
    const bool hex = field.conversion == 'x' || field.conversion == 'X';
    std::string digits = Digits(magnitude, hex ? 16 : 10, field.conversion == 'X');
    // For numbers the precision is a minimum count of digits: 7 with ".3" gives "007".
    if (field.precision >= 0 && digits.size() < static_cast<size_t>(field.precision)) {
        digits.insert(0, static_cast<size_t>(field.precision) - digits.size(), '0');
    }
    std::string prefix = negative ? "-" : "";
    if (hex && field.alternate && magnitude != 0) prefix = field.conversion == 'X' ? "0X" : "0x";
    // Zeros go between the sign and the digits.
    if (field.zero && !field.left && field.precision < 0) {
        const size_t width = static_cast<size_t>(field.width);
        if (prefix.size() + digits.size() < width) digits.insert(0, width - prefix.size() - digits.size(), '0');
    }
    Pad(out, prefix + digits, field);
}

void Format(std::string& out, const Field& field, va_list& args) {
    switch (field.conversion) {
        case 'd':
        case 'i': {
            // Without 'l' only the low 16 bits count, as an int is 16 bits wide in Win16: 40000
            // prints as -25536 with "%d" and as 40000 with "%u".
            const int32_t value = field.wide ? va_arg(args, int32_t) : static_cast<int16_t>(va_arg(args, int));
            // Negated as unsigned because the lowest value, -2147483648, has no positive int32_t
            // counterpart.
            const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
            FormatNumber(out, field, value < 0, magnitude);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            const uint32_t value = field.wide ? va_arg(args, uint32_t) : static_cast<uint16_t>(va_arg(args, unsigned));
            FormatNumber(out, field, false, value);
            break;
        }
        case 'c': {
            // A zero character becomes an empty body, as it would otherwise end the output early;
            // the width still pads it.
            const char c = static_cast<char>(va_arg(args, int));
            Pad(out, c != '\0' ? std::string(1, c) : std::string(), field);
            break;
        }
        case 's': {
            const char* s = va_arg(args, const char*);
            // The length is taken up to the terminator before the precision applies, so the
            // argument must be terminated even when a precision is given.
            std::string_view text = s != nullptr ? std::string_view(s) : std::string_view("(null)");
            if (field.precision >= 0) text = win16::dbcs::CutToFit(text, static_cast<size_t>(field.precision));
            Pad(out, std::string(text), field);
            break;
        }
        case '\0':
            break;
        default:
            // "%%" and anything unknown stand for the character itself.
            out += field.conversion;
            break;
    }
}

}  // namespace

int wvsprintf(LPSTR lpszOut, LPCSTR lpszFmt, va_list args) {
    if (lpszOut == nullptr) return 0;
    std::string out;
    va_list ap;
    // Format advances this one copy from field to field, and the caller's list is left as it was.
    va_copy(ap, args);
    for (const char* p = lpszFmt != nullptr ? lpszFmt : ""; *p != '\0' && out.size() < kMaxOutput;) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        Field field;
        p = ParseField(p + 1, field);
        Format(out, field, ap);
    }
    va_end(ap);
    // The loop checks the length only between fields, so one wide field can carry the text past
    // the limit; it is cut here. The caller's buffer must hold the result and its terminator.
    const std::string_view fitted = win16::dbcs::CutToFit(out, kMaxOutput - 1);
    std::memcpy(lpszOut, fitted.data(), fitted.size());
    lpszOut[fitted.size()] = '\0';
    return static_cast<int>(fitted.size());
}

int wsprintf(LPSTR lpszOut, LPCSTR lpszFmt, ...) {
    va_list args;
    va_start(args, lpszFmt);
    const int length = wvsprintf(lpszOut, lpszFmt, args);
    va_end(args);
    return length;
}
