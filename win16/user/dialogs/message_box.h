// What a message box offers, for USER's own box and the backends that
// report or answer it.
#pragma once

#include <string>
#include <vector>

#include "win16/user.h"

namespace win16::user {

// The box's buttons left to right, as their IDOK... answers.
std::vector<int> MessageBoxButtons(UINT style);
// The answer of the default button (MB_DEFBUTTONn, the first when there
// is no such button).
int DefaultAnswer(UINT style);
// The label of a button (code page 932): OK, キャンセル, はい(&Y), ...
std::string MessageBoxButtonLabel(int answer);

// Every open box answers with its default button, as when the screen has
// gone and nobody is left to press one.
void AnswerOpenBoxesByDefault();

}  // namespace win16::user
