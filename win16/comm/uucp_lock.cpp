#include "comm/uucp_lock.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <signal.h>
#include <sys/types.h>

namespace win16::comm {

namespace {

std::vector<std::string>& LockDirs() {
    static std::vector<std::string> dirs{"/var/lock", "/run/lock"};
    return dirs;
}

std::string BaseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "/dev/pts/3" -> "pts_3", as lock libraries spell devices in subdirectories.
std::optional<std::string> FlattenedDevName(const std::string& path) {
    static const std::string kDev = "/dev/";
    if (path.compare(0, kDev.size(), kDev) != 0) return std::nullopt;
    std::string name = path.substr(kDev.size());
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

std::optional<std::string> ResolvedPath(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return std::nullopt;
    std::string result(resolved);
    std::free(resolved);
    return result;
}

void AddName(std::vector<std::string>& names, const std::string& device_name) {
    if (device_name.empty()) return;
    std::string name = "LCK.." + device_name;
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
}

// The raw bytes of an int (older UUCP) or ASCII ("      1234\n", as HDB
// UUCP writes it). A pid never fills an int's top byte, so a binary pid
// always holds a zero byte, which text never does.
std::optional<pid_t> ParseLockPid(const std::string& content) {
    if (content.size() == sizeof(int) && content.find('\0') != std::string::npos) {
        int pid = 0;
        std::memcpy(&pid, content.data(), sizeof pid);
        if (pid <= 0) return std::nullopt;
        return static_cast<pid_t>(pid);
    }
    const auto first = content.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || content[first] < '0' || content[first] > '9') return std::nullopt;
    const auto last = content.find_first_not_of("0123456789", first);
    if (content.find_first_not_of(" \t\r\n", last) != std::string::npos) return std::nullopt;
    const long pid = std::strtol(content.c_str() + first, nullptr, 10);
    if (pid <= 0 || pid > INT_MAX) return std::nullopt;
    return static_cast<pid_t>(pid);
}

bool ProcessRuns(pid_t pid) {
    // EPERM: it runs, under another user.
    return kill(pid, 0) == 0 || errno == EPERM;
}

bool LockFileIsLive(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    // A lock file is a few bytes; anything longer is not one.
    std::string content(64, '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    content.resize(static_cast<size_t>(in.gcount()));
    const auto pid = ParseLockPid(content);
    return pid && ProcessRuns(*pid);
}

}  // namespace

std::vector<std::string> UucpLockNames(const std::string& device_path) {
    std::vector<std::string> names;
    std::vector<std::string> paths{device_path};
    if (auto resolved = ResolvedPath(device_path); resolved && *resolved != device_path) {
        paths.push_back(*resolved);
    }
    for (const auto& path : paths) {
        AddName(names, BaseName(path));
        if (auto flat = FlattenedDevName(path)) AddName(names, *flat);
    }
    return names;
}

bool HeldByUucpLock(const std::string& device_path) {
    const auto names = UucpLockNames(device_path);
    for (const auto& dir : LockDirs()) {
        for (const auto& name : names) {
            if (LockFileIsLive(dir + "/" + name)) return true;
        }
    }
    return false;
}

ScopedUucpLockDirs::ScopedUucpLockDirs(std::vector<std::string> dirs) : previous_(std::move(dirs)) {
    std::swap(previous_, LockDirs());
}

ScopedUucpLockDirs::~ScopedUucpLockDirs() { std::swap(previous_, LockDirs()); }

}  // namespace win16::comm
