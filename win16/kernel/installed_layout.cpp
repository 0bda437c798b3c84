#include "kernel/installed_layout.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "kernel/user_dirs.h"

namespace win16::kernel {
namespace {

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Symbolic links resolved, so that /bin/x on a merged /usr finds /usr/share.
std::optional<std::string> RealDirectory(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    if (real == nullptr) return std::nullopt;
    std::string out(real);
    std::free(real);
    return out;
}

}  // namespace

std::optional<std::string> InstalledLayout::Helper(const std::string& module, const std::string& name) const {
    for (const char* directory : {"/libexec/", "/lib/"}) {
        const std::string candidate = prefix + directory + module + "/" + name;
        struct stat info {};
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

std::optional<InstalledLayout> FindInstalledLayout(const std::string& program, const std::string& module) {
    if (program.empty() || module.empty()) return std::nullopt;
    const std::optional<std::string> bin = RealDirectory(ParentDirectory(program));
    if (!bin || bin->size() < 4 || bin->compare(bin->size() - 4, 4, "/bin") != 0) return std::nullopt;
    InstalledLayout layout;
    layout.prefix = bin->substr(0, bin->size() - 4);
    layout.data_directory = layout.prefix + "/share/" + module;
    if (!IsDirectory(layout.data_directory)) return std::nullopt;
    return layout;
}

}  // namespace win16::kernel
