// Where the listener for a window class lives in the runtime directory.
//
// The file name is a hash of the class name (ASCII letters folded, as class
// names compare), never the name itself: a name can be up to 256 bytes of
// any code page 932 text, and a socket path is short and must not be
// steered by what a program calls its class. Two classes that share a
// hash cannot both listen; every request names its class, so the second
// one is merely not found, never reached by mistake.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace win16::ipc {

std::string ListenerPath(const std::string& directory, std::string_view class_name);

// Every listener file in `directory` (by name; whether anyone still listens
// is for a connection to tell).
std::vector<std::string> ListenerPaths(const std::string& directory);

}  // namespace win16::ipc
