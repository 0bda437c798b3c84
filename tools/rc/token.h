// The tokens of a resource script.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "diagnostic.h"

namespace rc {

enum class TokenKind {
    Identifier,
    Number,   // spelling only; NumberValue() checks it when it is used
    String,   // text holds the raw characters between the quotes
    Punct,
    Invalid,  // text holds the message; harmless until it is used
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    SourceLocation where;
    bool line_start = false;    // first token of a logical line
    bool space_before = false;  // separates "#define F(" from "#define F ("

    bool Is(TokenKind k, std::string_view t) const { return kind == k && text == t; }
    bool IsPunct(std::string_view p) const { return Is(TokenKind::Punct, p); }
    // Keywords of the script language are not case-sensitive.
    bool IsKeyword(std::string_view keyword) const;
};

// The value of a number token: decimal or 0x hexadecimal, with an optional
// U/L suffix, at most 32 bits. Throws CompileError for anything else.
uint32_t NumberValue(const Token& number);

// How a token reads in a message: 'WS_CHILD', "text", end of file.
std::string Describe(const Token& token);

}  // namespace rc
