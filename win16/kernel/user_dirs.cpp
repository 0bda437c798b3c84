#include "kernel/user_dirs.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "kernel/dospath.h"
#include "kernel/module_state.h"

namespace win16::kernel {

// The base directory rules ignore a relative value.
std::string BaseDirectory(const char* variable, const char* in_home) {
    const char* base = std::getenv(variable);
    return (base != nullptr && base[0] == '/') ? std::string(base) : dos::HomeDirectory() + in_home;
}

std::string UserConfigDirectory() { return BaseDirectory("XDG_CONFIG_HOME", "/.config") + "/" + ModuleName(); }

std::string UserCacheDirectory() { return BaseDirectory("XDG_CACHE_HOME", "/.cache") + "/" + ModuleName(); }

std::string ParentDirectory(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool MakeDirectories(const std::string& path, mode_t mode) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    const std::string parent = ParentDirectory(path);
    if (parent != path && parent != "." && !MakeDirectories(parent, mode)) return false;
    if (mkdir(path.c_str(), mode) == 0 || errno == EEXIST) return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    return false;
}

}  // namespace win16::kernel
