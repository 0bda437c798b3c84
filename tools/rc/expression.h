// Integer expressions of the script and of #if, with C's operators and
// precedence. Values wrap to 32 bits, as the resource language's long did.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "token.h"

namespace rc {

class TokenCursor {
public:
    virtual ~TokenCursor() = default;
    virtual const Token& Peek() = 0;
    virtual Token Next() = 0;
};

struct ExpressionRules {
    // #if reads a name that is no macro as 0; the script calls it an error.
    bool unknown_identifiers_are_zero = false;
};

int32_t ParseExpression(TokenCursor& tokens, ExpressionRules rules = {});

// A style: terms joined by '|', each ORed into `base`, or with NOT in
// front cleared from it ("WS_CHILD | NOT WS_VISIBLE").
uint32_t ParseStyle(TokenCursor& tokens, uint32_t base);

// Consumes the punctuator `p` or reports what stands there instead.
void ExpectPunct(TokenCursor& tokens, std::string_view p, std::string_view context);

}  // namespace rc

namespace rc {

// A cursor over tokens already in hand (a directive's line), ending in End.
class TokenVectorCursor final : public TokenCursor {
public:
    TokenVectorCursor(std::vector<Token> tokens, SourceLocation end_where);
    const Token& Peek() override { return pos_ < tokens_.size() ? tokens_[pos_] : end_; }
    Token Next() override { return pos_ < tokens_.size() ? tokens_[pos_++] : end_; }

private:
    std::vector<Token> tokens_;
    size_t pos_ = 0;
    Token end_;
};

}  // namespace rc
