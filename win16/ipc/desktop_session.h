// What joins a program to the user's desktop session: its windows offered
// to the user's other programs (and theirs reachable from it) through the
// module's runtime directory. The platform's main() starts it after USER
// and stops it before USER stops; the session's end signals it watches
// from its very start (ipc/session_end.h).
#pragma once

#include <string>

namespace win16::ipc {

// Without a usable runtime directory the program runs on its own, its
// windows unseen by others.
// `scope` is the display's (kernel/display_scope.h): only programs on the
// same display reach each other.
void StartDesktopSession(const std::string& module_name, const std::string& scope);
void StopDesktopSession();

}  // namespace win16::ipc
