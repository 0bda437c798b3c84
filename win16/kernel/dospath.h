// DOS paths over the Unix file system.
//
// Drive C: is the user's home directory and Z: the root directory; the
// separator is a backslash; each component is looked up case-insensitively,
// so a typed CHIME.WAV finds chime.wav. Paths inside programs are code page
// 932; the file system sees UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win16::dos {

// The Unix path that a DOS path names (relative paths against the current
// directory). Existing components are matched case-insensitively; a missing
// last component is kept as spelled, so that a file can be created. Empty
// when the path cannot name anything (an unknown drive, bad CP932).
std::optional<std::string> ToUnixPath(std::string_view dos_path);

// The DOS spelling of an absolute Unix path: under $HOME as C:\..., else
// Z:\... . Empty when a component has no CP932 spelling.
std::optional<std::string> ToDosPath(std::string_view unix_path);

}  // namespace win16::dos
