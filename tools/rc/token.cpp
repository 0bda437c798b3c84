#include "token.h"

#include <cctype>

namespace rc {

bool Token::IsKeyword(std::string_view keyword) const {
    if (kind != TokenKind::Identifier || text.size() != keyword.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != keyword[i]) return false;
    }
    return true;
}

namespace {

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

bool IsIntegerSuffix(std::string_view s) {
    if (s.size() > 3) return false;
    for (char c : s) {
        if (c != 'u' && c != 'U' && c != 'l' && c != 'L') return false;
    }
    return true;
}

}  // namespace

uint32_t NumberValue(const Token& number) {
    std::string_view s = number.text;
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    uint64_t value = 0;
    size_t i = 0;
    for (; i < s.size() && DigitValue(s[i]) < base; ++i) {
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(DigitValue(s[i]));
        if (value > 0xFFFFFFFFull) throw CompileError(number.where, "number '" + number.text + "' is too large");
    }
    if (i == 0 || !IsIntegerSuffix(s.substr(i))) throw CompileError(number.where, "bad number '" + number.text + "'");
    return static_cast<uint32_t>(value);
}

std::string Describe(const Token& token) {
    switch (token.kind) {
    case TokenKind::End: return "end of file";
    case TokenKind::String: return "\"" + token.text + "\"";
    case TokenKind::Invalid: return "invalid text";
    default: return "'" + token.text + "'";
    }
}

}  // namespace rc
