// The buttons of a message box, for the presentation backends.
#pragma once

#include <vector>

#include "win16/user.h"

namespace win16::user {

// The box's buttons left to right, as their IDOK... answers.
std::vector<int> MessageBoxButtons(UINT style);
// The answer of the default button (MB_DEFBUTTONn, the first when there
// is no such button).
int DefaultAnswer(UINT style);

}  // namespace win16::user
