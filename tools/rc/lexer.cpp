#include "lexer.h"

#include <cstdio>
#include <string_view>

namespace rc {
namespace {

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr std::string_view kTwoCharPuncts[] = {"<<", ">>", "<=", ">=", "==", "!=", "&&", "||", "##"};
constexpr std::string_view kOneCharPuncts = ",|&+-*/%()~^!<>={}#;:?.[]";

}  // namespace

Lexer::Lexer(std::shared_ptr<const std::string> file_name, std::string text)
    : file_(std::move(file_name)), text_(std::move(text)) {
    if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;  // editors may mark UTF-8 with a BOM
}

Token Lexer::Next() {
    if (peeked_) {
        Token t = std::move(*peeked_);
        peeked_.reset();
        return t;
    }
    return Lex();
}

const Token& Lexer::Peek() {
    if (!peeked_) peeked_ = Lex();
    return *peeked_;
}

Token Lexer::Start(TokenKind kind) const {
    Token t;
    t.kind = kind;
    t.where = SourceLocation{file_, line_};
    return t;
}

Token Lexer::Lex() {
    const bool space_before = SkipBlanks();
    Token t = Start(TokenKind::End);
    if (!AtEnd()) {
        const char c = At(0);
        if (IsIdentStart(c)) t = LexIdentifier();
        else if (IsDigit(c)) t = LexNumber();
        else if (c == '"') t = LexString();
        else if (kOneCharPuncts.find(c) != std::string_view::npos) t = LexPunct();
        else t = LexStray();
    }
    t.line_start = at_line_start_;
    t.space_before = space_before;
    at_line_start_ = false;
    return t;
}

bool Lexer::SkipBlanks() {
    bool skipped = false;
    for (;; skipped = true) {
        if (AtEnd()) return skipped;
        const char c = At(0);
        if (c == '\n') {
            ++line_;
            ++pos_;
            at_line_start_ = true;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++pos_;
        } else if (c == '\\' && (At(1) == '\n' || (At(1) == '\r' && At(2) == '\n'))) {
            // A spliced line continues the logical line, as in C.
            pos_ += At(1) == '\n' ? 2 : 3;
            ++line_;
        } else if (c == '/' && At(1) == '/') {
            while (!AtEnd() && At(0) != '\n') ++pos_;
        } else if (c == '/' && At(1) == '*') {
            SkipBlockComment();
        } else {
            return skipped;
        }
    }
}

void Lexer::SkipBlockComment() {
    const int start_line = line_;
    pos_ += 2;
    while (!(At(0) == '*' && At(1) == '/')) {
        if (AtEnd()) throw CompileError(SourceLocation{file_, start_line}, "unterminated comment");
        if (At(0) == '\n') {
            ++line_;
            at_line_start_ = true;
        }
        ++pos_;
    }
    pos_ += 2;
}

Token Lexer::LexIdentifier() {
    Token t = Start(TokenKind::Identifier);
    const size_t begin = pos_;
    while (IsIdentChar(At(0))) ++pos_;
    t.text = text_.substr(begin, pos_ - begin);
    return t;
}

Token Lexer::LexNumber() {
    Token t = Start(TokenKind::Number);
    const size_t begin = pos_;
    while (IsIdentChar(At(0))) ++pos_;
    t.text = text_.substr(begin, pos_ - begin);
    return t;
}

Token Lexer::LexString() {
    Token t = Start(TokenKind::String);
    const size_t begin = ++pos_;
    for (;;) {
        if (AtEnd() || At(0) == '\n') {
            t.kind = TokenKind::Invalid;
            t.text = "unterminated string";
            return t;
        }
        if (At(0) == '\\' && At(1) != '\n' && At(1) != '\0') {
            pos_ += 2;
        } else if (At(0) == '"' && At(1) == '"') {
            pos_ += 2;  // a doubled quote stands for one quote
        } else if (At(0) == '"') {
            break;
        } else {
            ++pos_;
        }
    }
    t.text = text_.substr(begin, pos_ - begin);
    ++pos_;
    return t;
}

Token Lexer::LexPunct() {
    Token t = Start(TokenKind::Punct);
    for (std::string_view two : kTwoCharPuncts) {
        if (At(0) == two[0] && At(1) == two[1]) {
            t.text = two;
            pos_ += 2;
            return t;
        }
    }
    t.text = std::string(1, At(0));
    ++pos_;
    return t;
}

Token Lexer::LexStray() {
    Token t = Start(TokenKind::Invalid);
    const unsigned char c = static_cast<unsigned char>(At(0));
    ++pos_;
    if (c >= 0x80) {
        while (!AtEnd() && static_cast<unsigned char>(At(0)) >= 0x80) ++pos_;
        t.text = "text outside quotes must be ASCII";
    } else if (c >= 0x20 && c < 0x7F) {
        t.text = std::string("unexpected character '") + static_cast<char>(c) + "'";
    } else {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "unexpected control character 0x%02X", c);
        t.text = buffer;
    }
    return t;
}

}  // namespace rc
