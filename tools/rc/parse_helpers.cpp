#include "parse_helpers.h"

namespace rc {

uint16_t ParseWord(TokenCursor& tokens, std::string_view what) {
    const SourceLocation where = tokens.Peek().where;
    const int32_t value = ParseExpression(tokens);
    if (value < -32768 || value > 65535) {
        throw CompileError(where, std::string(what) + " " + std::to_string(value) + " does not fit in 16 bits");
    }
    return static_cast<uint16_t>(value);
}

Token ExpectString(TokenCursor& tokens, std::string_view what) {
    Token t = tokens.Next();
    if (t.kind != TokenKind::String) {
        throw CompileError(t.where, "expected " + std::string(what) + " in quotes, found " + Describe(t));
    }
    return t;
}

bool IsBlockOpen(const Token& t) { return t.IsKeyword("BEGIN") || t.IsPunct("{"); }
bool IsBlockClose(const Token& t) { return t.IsKeyword("END") || t.IsPunct("}"); }

void ExpectBlockOpen(TokenCursor& tokens, std::string_view context) {
    const Token t = tokens.Next();
    if (!IsBlockOpen(t)) throw CompileError(t.where, "expected BEGIN " + std::string(context) + ", found " + Describe(t));
}

void SkipMemoryOptions(TokenCursor& tokens) {
    static constexpr std::string_view kOptions[] = {"PRELOAD", "LOADONCALL", "FIXED", "MOVEABLE", "DISCARDABLE",
                                                    "PURE",    "IMPURE",     "SHARED", "NONSHARED"};
    for (;;) {
        bool skipped = false;
        for (std::string_view option : kOptions) {
            if (tokens.Peek().IsKeyword(option)) {
                tokens.Next();
                skipped = true;
                break;
            }
        }
        if (!skipped) return;
    }
}

bool StartsExpression(const Token& t) {
    return t.kind == TokenKind::Number || t.IsPunct("(") || t.IsPunct("-") || t.IsPunct("+") || t.IsPunct("~") ||
           t.IsPunct("!");
}

}  // namespace rc
