// The working directory and the drives, in DOS form.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "kernel/dospath.h"
#include "win16/crt.h"

namespace {

std::optional<std::string> DosWorkingDirectory() {
    std::unique_ptr<char, decltype(&std::free)> cwd(getcwd(nullptr, 0), &std::free);
    if (!cwd) return std::nullopt;
    return win16::dos::ToDosPath(cwd.get());
}

bool ChangeUnixDirectory(const std::string& unix_dir) {
    if (chdir(unix_dir.c_str()) != 0) return false;
    std::unique_ptr<char, decltype(&std::free)> cwd(getcwd(nullptr, 0), &std::free);
    if (cwd) win16::dos::RememberDirectory(cwd.get());
    return true;
}

}  // namespace

char* _getcwd(char* buffer, int size) {
    const std::optional<std::string> dos = DosWorkingDirectory();
    if (!dos) {
        errno = ENOENT;
        return nullptr;
    }
    const size_t needed = dos->size() + 1;
    if (buffer == nullptr) {
        const size_t allocated = size > 0 && static_cast<size_t>(size) > needed ? static_cast<size_t>(size) : needed;
        buffer = static_cast<char*>(std::malloc(allocated));
        if (buffer == nullptr) {
            errno = ENOMEM;
            return nullptr;
        }
    } else if (size < 0 || static_cast<size_t>(size) < needed) {
        errno = ERANGE;
        return nullptr;
    }
    std::memcpy(buffer, dos->c_str(), needed);
    return buffer;
}

int _chdir(const char* dirname) {
    const std::optional<std::string> unix_dir = dirname != nullptr ? win16::dos::ToUnixPath(dirname) : std::nullopt;
    if (!unix_dir || !ChangeUnixDirectory(*unix_dir)) {
        errno = ENOENT;
        return -1;
    }
    return 0;
}

int _getdrive(void) { return win16::dos::CurrentDrive() - 'A' + 1; }

int _chdrive(int drive) {
    if (drive < 1 || drive > 26) return -1;
    const std::optional<std::string> dir = win16::dos::DriveDirectory(static_cast<char>('A' + drive - 1));
    return dir && ChangeUnixDirectory(*dir) ? 0 : -1;
}
