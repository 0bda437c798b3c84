// Small pieces of grammar that every resource statement shares.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "expression.h"

namespace rc {

// An expression that must fit in 16 bits (-32768..65535), named `what` in
// a message.
uint16_t ParseWord(TokenCursor& tokens, std::string_view what);

// The next token, which must be a string literal.
Token ExpectString(TokenCursor& tokens, std::string_view what);

bool IsBlockOpen(const Token& t);   // BEGIN or {
bool IsBlockClose(const Token& t);  // END or }
void ExpectBlockOpen(TokenCursor& tokens, std::string_view context);

// PRELOAD, DISCARDABLE and the other memory options mean nothing here.
void SkipMemoryOptions(TokenCursor& tokens);

// Whether a token can start a numeric expression.
bool StartsExpression(const Token& t);

}  // namespace rc
