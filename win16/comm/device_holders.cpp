#include "comm/device_holders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace win16::comm {
namespace {

using DirHandle = std::unique_ptr<DIR, int (*)(DIR*)>;

bool IsProcessNumber(const char* name) {
    if (*name == '\0') return false;
    for (const char* c = name; *c != '\0'; ++c)
        if (*c < '0' || *c > '9') return false;
    return true;
}

bool HasDescriptorOn(const std::string& process, dev_t device) {
    const DirHandle fds(opendir(("/proc/" + process + "/fd").c_str()), closedir);
    if (!fds) return false;  // gone meanwhile, or another user's
    while (const dirent* entry = readdir(fds.get())) {
        struct stat info {};
        // Through the link: what the descriptor is open on.
        if (fstatat(dirfd(fds.get()), entry->d_name, &info, 0) == 0 && S_ISCHR(info.st_mode) &&
            info.st_rdev == device)
            return true;
    }
    return false;
}

}  // namespace

bool HeldOpenByAnotherProcess(dev_t device) {
    const DirHandle processes(opendir("/proc"), closedir);
    if (!processes) return false;
    const std::string self = std::to_string(getpid());
    while (const dirent* entry = readdir(processes.get())) {
        if (!IsProcessNumber(entry->d_name) || self == entry->d_name) continue;
        if (HasDescriptorOn(entry->d_name, device)) return true;
    }
    return false;
}

}  // namespace win16::comm
