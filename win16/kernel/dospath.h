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

// The drives that exist, in order.
inline constexpr std::string_view kDriveLetters = "CZ";

// The Unix directory that is the root of a drive letter (either case);
// empty for a drive that does not exist.
std::optional<std::string> DriveRoot(char letter);

// The drive (upper case) that an absolute Unix path lies on.
char DriveOf(std::string_view unix_path);

// The current directory of a drive as a Unix path: the process's working
// directory when it lies on that drive, else the directory last made
// current there (RememberDirectory), else the drive's root.
std::optional<std::string> DriveDirectory(char letter);
// Notes `unix_dir` as the current directory of the drive it lies on.
void RememberDirectory(const std::string& unix_dir);
// The drive of the working directory (upper case).
char CurrentDrive();

// The user's home directory, without a trailing slash (except "/").
std::string HomeDirectory();

// The name of the entry of a Unix directory that `utf8_name` finds: the
// exact spelling when it exists, else the first in byte order of those
// that equal it when ASCII letters are compared without case.
std::optional<std::string> FindEntryNoCase(const std::string& unix_dir, const std::string& utf8_name);

// The CP932 name as UTF-8, or empty when it is not valid CP932.
std::optional<std::string> NameToUtf8(std::string_view cp932_name);

}  // namespace win16::dos
