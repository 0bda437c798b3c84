// The Task List (SC_TASKLIST): the desktop's top-level windows, one of
// which the user switches to.
#pragma once

#include "win16/user.h"

namespace win16::user {

// Runs the Task List modally over `owner`, which stays disabled meanwhile,
// and asks the window manager to activate the window chosen. A second
// request while it is open does nothing.
void RunTaskList(HWND owner);

// Ctrl+Esc asks the window's top-level window for the Task List, as the
// system menu promises, in a dialog as anywhere else. True when `key` with
// the keys held now was that.
bool TaskListKey(HWND hwnd, WPARAM key);

}  // namespace win16::user
