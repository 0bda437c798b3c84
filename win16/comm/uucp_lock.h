// UUCP lock files: the convention by which dial-out programs mark a serial
// device as theirs (LCK..ttyS0 in /var/lock, holding the owner's pid).
#pragma once

#include <string>
#include <vector>

namespace win16::comm {

// True when a lock file for `device_path` names a process that still runs.
// A lock file whose process has ended, or that names no process, is stale and
// does not count. The pid may be written as ASCII or as a binary int.
bool HeldByUucpLock(const std::string& device_path);

// The lock file names that may stand for `device_path`: LCK..<base name> and
// LCK..<path under /dev with '/' as '_'>, for the path as given and as
// resolved through symbolic links.
std::vector<std::string> UucpLockNames(const std::string& device_path);

// Looks for lock files in `dirs` instead of /var/lock and /run/lock while it
// lives, so that a test can lay its own lock files.
class ScopedUucpLockDirs {
public:
    explicit ScopedUucpLockDirs(std::vector<std::string> dirs);
    ~ScopedUucpLockDirs();
    ScopedUucpLockDirs(const ScopedUucpLockDirs&) = delete;
    ScopedUucpLockDirs& operator=(const ScopedUucpLockDirs&) = delete;

private:
    std::vector<std::string> previous_;
};

}  // namespace win16::comm
