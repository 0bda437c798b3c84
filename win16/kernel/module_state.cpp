#include "kernel/module_state.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "kernel/dospath.h"
#include "kernel/file_replace.h"
#include "kernel/proc_instance.h"
#include "kernel/profile_location.h"
#include "kernel/profile_store.h"
#include "kernel/user_dirs.h"

namespace win16::kernel {
namespace {

struct ModuleState {
    std::optional<ModuleInfo> module;
    std::vector<int> instance_locks;  // descriptors that hold a flock
};

ModuleState& State() {
    static ModuleState state;
    return state;
}

void ForgetPerModuleState() {
    ResetProfileLocations();
    ProfileStore::Instance().Clear();
}

std::string OwnExecutable() {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

std::string Stem(const std::string& path) {
    std::string name = path.substr(path.rfind('/') + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

// A directory of our own: made with 0700 if missing; refused when it is a
// link, not a directory, or someone else's (another user could have made
// it first in a shared /tmp).
bool EnsurePrivateDirectory(const std::string& dir) {
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info {};
    if (lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) return false;
    return (info.st_mode & 0777) == 0700 || chmod(dir.c_str(), 0700) == 0;
}

// Said once per process, however often the directory is looked up.
void WarnOnce(const std::string& text) {
    static std::set<std::string> said;
    if (said.insert(text).second) std::fprintf(stderr, "%s: %s\n", ModuleName().c_str(), text.c_str());
}

// Every file of a runtime directory is named within this many bytes, and
// its path must still fit a socket address (108 bytes on Linux).
constexpr size_t kSocketPathBytes = 108;
constexpr size_t kRuntimeFileNameBytes = 32;

// Where the scope's directory could go: the user's runtime directory, a
// directory of the user's own in /tmp, and one in the home, which no other
// user can take.
std::vector<std::string> RuntimeCandidates(const std::string& module_name) {
    std::vector<std::string> candidates;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') candidates.push_back(std::string(runtime) + "/" + module_name);
    candidates.push_back("/tmp/" + module_name + "-" + std::to_string(geteuid()));
    candidates.push_back(dos::HomeDirectory() + "/.cache/" + module_name + "/runtime");
    return candidates;
}

bool FitsSocketPaths(const std::string& dir) { return dir.size() + 1 + kRuntimeFileNameBytes <= kSocketPathBytes; }

// The scope's directory inside one candidate; the home's needs its parents.
bool MakeScopeDirectory(const std::string& module_dir, const std::string& dir, bool in_home) {
    if (!FitsSocketPaths(dir)) return false;
    if (in_home && !MakeDirectories(ParentDirectory(module_dir), 0700)) return false;
    return EnsurePrivateDirectory(module_dir) && EnsurePrivateDirectory(dir);
}

// The first candidate that gives a private directory. Every clock of the
// user falls back the same way, so they still meet in one directory and
// only one of them runs; standard error says where.
std::optional<std::string> ScopeRuntimeDirectory(const std::string& module_name, const std::string& scope) {
    const std::vector<std::string> candidates = RuntimeCandidates(module_name);
    for (size_t i = 0; i < candidates.size(); ++i) {
        const std::string dir = candidates[i] + "/" + scope;
        if (!MakeScopeDirectory(candidates[i], dir, i + 1 == candidates.size())) continue;
        if (i > 0) WarnOnce(candidates[0] + " is not this user's own directory; " + candidates[i] + " serves instead");
        return dir;
    }
    WarnOnce("no runtime directory of this user's own can be made (" + candidates[0] +
             "): other programs cannot reach this one, and it may run twice");
    return std::nullopt;
}

}  // namespace

void StartModule(const ModuleInfo& module) {
    State().module = module;
    ResetProcInstances();
    ForgetPerModuleState();
}

void StopModule() {
    for (const int fd : State().instance_locks) close(fd);
    State().instance_locks.clear();
    State().module.reset();
    ForgetPerModuleState();
}

const std::optional<ModuleInfo>& RunningModule() { return State().module; }

std::string ModuleName() {
    const std::optional<ModuleInfo>& module = RunningModule();
    return Stem(module ? module->unix_path : OwnExecutable());
}

bool IsPlainModuleName(const std::string& name) {
    return !name.empty() && name.size() <= kMaxModuleNameBytes && name[0] != '.' &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

std::optional<std::string> RuntimeDirectory(const std::string& module_name, const std::string& scope) {
    if (!IsPlainModuleName(module_name)) {
        WarnOnce("the module name \"" + module_name +
                 "\" cannot name a directory: other programs cannot reach this one, and it may run twice");
        return std::nullopt;
    }
    if (!IsPlainModuleName(scope)) return std::nullopt;
    return ScopeRuntimeDirectory(module_name, scope);
}

bool ClaimInstance(const std::string& module_name, const std::string& scope) {
    const std::optional<std::string> dir = RuntimeDirectory(module_name, scope);
    if (!dir) return true;
    const std::string lock_path = *dir + "/instance.lock";
    const int fd = open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return true;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        State().instance_locks.push_back(fd);
        return true;
    }
    const bool held_by_another = errno == EWOULDBLOCK;
    close(fd);
    return !held_by_another;
}

}  // namespace win16::kernel
