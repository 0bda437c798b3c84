#include "kernel/profile_location.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>

#include "kernel/dbcs.h"
#include "kernel/dospath.h"
#include "kernel/file_replace.h"
#include "kernel/installed_layout.h"
#include "kernel/module_state.h"
#include "kernel/user_dirs.h"

namespace win16::kernel {
namespace {

// What was found out about directories since the module started: their
// real paths and whether the user can write there. Neither changes while
// a program runs, and profile calls come a hundred at a time.
struct DirectoryFacts {
    std::map<std::string, std::string> real_paths;
    std::map<std::string, bool> writable;
    std::optional<bool> installed;
};

// Where a full DOS path was last found to lie, and the file found there
// then. A program names its profile file in every call; the path is
// looked up again, one directory after another, only when that file is
// no longer the same one (replaced, removed, made), since a file of
// another spelling may then be the one meant.
struct KnownLocation {
    ProfilePaths paths;
    std::optional<FileIdentity> identity;
};
constexpr size_t kMaxKnownLocations = 32;

DirectoryFacts& Facts() {
    static DirectoryFacts facts;
    return facts;
}

std::map<std::string, KnownLocation, std::less<>>& KnownLocations() {
    static std::map<std::string, KnownLocation, std::less<>> known;
    return known;
}

// "C:\..." and the like: the same file whatever the working directory.
bool IsFullDosPath(std::string_view dos_file) {
    return dos_file.size() >= 3 && dos_file[1] == ':' && dos_file[2] == '\\';
}

std::optional<std::string> RealPath(const std::string& path) {
    auto& known = Facts().real_paths;
    if (const auto it = known.find(path); it != known.end()) return it->second;
    char* real = realpath(path.c_str(), nullptr);
    if (real == nullptr) return std::nullopt;  // it may appear later: not kept
    std::string out(real);
    std::free(real);
    return known[path] = out;
}

// Whether this user can make files in `dir`: access() answers for the
// modes; making a file answers for everything else (a read-only mount,
// root squashed on a network share).
bool ProbeWritable(const std::string& dir) {
    if (access(dir.c_str(), W_OK) != 0) return false;
    const std::string probe = dir + "/.write-probe-" + std::to_string(getpid());
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    close(fd);
    unlink(probe.c_str());
    return true;
}

bool IsWritableDirectory(const std::string& dir) {
    auto& known = Facts().writable;
    const auto it = known.find(dir);
    if (it != known.end()) return it->second;
    return known[dir] = ProbeWritable(dir);
}

std::optional<std::string> ProgramDirectory() {
    const std::optional<ModuleInfo>& module = RunningModule();
    if (!module) return std::nullopt;
    return RealPath(ParentDirectory(module->unix_path));
}

// An installed program's directory is not the user's, whoever may write
// there: its profile files always go to the per-user copy.
bool ProgramIsInstalled() {
    auto& installed = Facts().installed;
    if (!installed) {
        const std::optional<ModuleInfo>& module = RunningModule();
        installed = module && FindInstalledLayout(module->unix_path, ModuleName()).has_value();
    }
    return *installed;
}

bool HasDirectoryPart(std::string_view dos_file) {
    return dbcs::FindChar(dos_file, '\\') != std::string_view::npos ||
           dbcs::FindChar(dos_file, '/') != std::string_view::npos ||
           dbcs::FindChar(dos_file, ':') != std::string_view::npos;
}

std::string FileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

void ResetProfileLocations() {
    Facts() = DirectoryFacts{};
    KnownLocations().clear();
}

namespace {

ProfilePaths PathsOf(std::string read_from, std::string write_to) {
    ProfilePaths paths;
    paths.read_from = std::move(read_from);
    paths.write_to = std::move(write_to);
    return paths;
}

std::optional<ProfilePaths> FindProfile(std::string_view dos_file) {
    std::optional<std::string> unix_path;
    if (HasDirectoryPart(dos_file)) {
        unix_path = dos::ToUnixPath(dos_file);
    } else {
        const std::string windows_dir = UserConfigDirectory();
        const std::optional<std::string> name = dos::NameToUtf8(dos_file);
        if (name) {
            const std::optional<std::string> found = dos::FindEntryNoCase(windows_dir, *name);
            unix_path = windows_dir + "/" + (found ? *found : *name);
        }
    }
    if (!unix_path || unix_path->back() == '/') return std::nullopt;

    const std::optional<std::string> program_dir = ProgramDirectory();
    const std::optional<std::string> file_dir = RealPath(ParentDirectory(*unix_path));
    if (!program_dir || file_dir != program_dir || (!ProgramIsInstalled() && IsWritableDirectory(*program_dir)))
        return PathsOf(*unix_path, *unix_path);

    const std::string copy = UserConfigDirectory() + "/" + FileName(*unix_path);
    struct stat info {};
    const bool copy_exists = lstat(copy.c_str(), &info) == 0;
    return PathsOf(copy_exists ? copy : *unix_path, copy);
}

}  // namespace

std::optional<ProfilePaths> LocateProfile(std::string_view dos_file) {
    if (!IsFullDosPath(dos_file)) return FindProfile(dos_file);
    auto& known = KnownLocations();
    if (const auto it = known.find(dos_file); it != known.end()) {
        // Its paths hold the identity it had, which it still has.
        if (IdentifyFile(it->second.paths.read_from) == it->second.identity) return it->second.paths;
        known.erase(it);
    }
    std::optional<ProfilePaths> paths = FindProfile(dos_file);
    // A redirected file is found again at each call: the per-user copy that
    // its first write makes is read from then on.
    if (!paths || paths->read_from != paths->write_to) return paths;
    if (known.size() >= kMaxKnownLocations) known.clear();
    paths->looked = true;
    paths->read_from_identity = IdentifyFile(paths->read_from);
    known.emplace(std::string(dos_file), KnownLocation{*paths, paths->read_from_identity});
    return paths;
}

}  // namespace win16::kernel
