// The DIALOG statement: its header, optional statements and controls.
#pragma once

#include <cstdint>
#include <vector>

#include "expression.h"

namespace rc {

// Parses what follows "name DIALOG" and returns the binary template.
std::vector<uint8_t> ParseDialog(TokenCursor& tokens);

}  // namespace rc
