// Splits one source file into tokens.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "token.h"

namespace rc {

class Lexer {
public:
    Lexer(std::shared_ptr<const std::string> file_name, std::string text);

    Token Next();
    const Token& Peek();

private:
    Token Lex();
    bool SkipBlanks();  // whether anything was skipped
    void SkipBlockComment();
    Token Start(TokenKind kind) const;
    Token LexIdentifier();
    Token LexNumber();
    Token LexString();
    Token LexPunct();
    Token LexStray();

    char At(size_t offset) const { return pos_ + offset < text_.size() ? text_[pos_ + offset] : '\0'; }
    bool AtEnd() const { return pos_ >= text_.size(); }

    std::shared_ptr<const std::string> file_;
    std::string text_;
    size_t pos_ = 0;
    int line_ = 1;
    bool at_line_start_ = true;
    std::optional<Token> peeked_;
};

}  // namespace rc
