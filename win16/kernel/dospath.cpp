#include "kernel/dospath.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "kernel/cp932.h"
#include "kernel/dbcs.h"

namespace win16::dos {
namespace {

using Components = std::vector<std::string>;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Splits a Unix path into its components, resolving "." and ".." by name.
Components SplitUnix(std::string_view path) {
    Components parts;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t end = path.find('/', pos);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(pos, end - pos);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        pos = end + 1;
    }
    return parts;
}

std::string JoinUnix(const std::string& root, const Components& parts) {
    std::string out = root == "/" ? std::string() : root;
    for (const std::string& part : parts) out += "/" + part;
    return out.empty() ? "/" : out;
}

std::string WorkingDirectory() {
    std::unique_ptr<char, decltype(&std::free)> cwd(getcwd(nullptr, 0), &std::free);
    return cwd ? std::string(cwd.get()) : std::string("/");
}

std::string MakeAbsolute(std::string_view unix_path) {
    if (!unix_path.empty() && unix_path[0] == '/') return std::string(unix_path);
    return WorkingDirectory() + "/" + std::string(unix_path);
}

// Whether `parts` begins with `prefix`.
bool StartsWith(const Components& parts, const Components& prefix) {
    if (prefix.size() > parts.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (parts[i] != prefix[i]) return false;
    return true;
}

// Where an absolute Unix path lies: its drive and its components below the
// drive's root.
struct Location {
    char drive;
    Components below_root;
};

Location Locate(std::string_view unix_path) {
    Components parts = SplitUnix(unix_path);
    const std::string home = HomeDirectory();
    Components homes[2] = {SplitUnix(home), {}};
    if (char* real = realpath(home.c_str(), nullptr)) {
        homes[1] = SplitUnix(real);
        std::free(real);
    }
    for (const Components& home_parts : homes) {
        if (home_parts.empty() || !StartsWith(parts, home_parts)) continue;
        return {'C', Components(parts.begin() + static_cast<long>(home_parts.size()), parts.end())};
    }
    return {'Z', parts};
}

bool AsciiEqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (dbcs::AsciiUpper(a[i]) != dbcs::AsciiUpper(b[i])) return false;
    return true;
}

class DirectoryReader {
public:
    explicit DirectoryReader(const std::string& path) : dir_(opendir(path.c_str())) {}
    ~DirectoryReader() {
        if (dir_ != nullptr) closedir(dir_);
    }
    DirectoryReader(const DirectoryReader&) = delete;
    DirectoryReader& operator=(const DirectoryReader&) = delete;
    const char* Next() {
        if (dir_ == nullptr) return nullptr;
        const dirent* entry = readdir(dir_);
        return entry != nullptr ? entry->d_name : nullptr;
    }

private:
    DIR* dir_;
};

// A DOS path taken apart: the drive named (0 for none), whether it starts
// at the root, and its components in CP932.
struct DosParts {
    char drive = 0;
    bool from_root = false;
    std::vector<std::string_view> names;
};

DosParts ParseDos(std::string_view path) {
    DosParts parsed;
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
        parsed.drive = dbcs::AsciiUpper(path[0]);
        path.remove_prefix(2);
    }
    parsed.from_root = !path.empty() && IsSeparator(path[0]);
    size_t start = 0;
    for (size_t i = 0; i <= path.size();) {
        if (i == path.size() || IsSeparator(path[i])) {
            if (i > start) parsed.names.push_back(path.substr(start, i - start));
            start = ++i;
        } else {
            i += dbcs::CharLength(path, i);
        }
    }
    return parsed;
}

std::map<char, std::string>& RememberedDirectories() {
    static std::map<char, std::string> directories;
    return directories;
}

}  // namespace

std::string HomeDirectory() {
    const char* home = std::getenv("HOME");
    std::string path;
    if (home != nullptr && home[0] == '/') {
        path = home;
    } else if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr &&
                                                         entry->pw_dir[0] == '/') {
        path = entry->pw_dir;
    }
    return JoinUnix("/", SplitUnix(path));
}

std::optional<std::string> DriveRoot(char letter) {
    switch (dbcs::AsciiUpper(letter)) {
    case 'C': return HomeDirectory();
    case 'Z': return std::string("/");
    default: return std::nullopt;
    }
}

char DriveOf(std::string_view unix_path) { return Locate(unix_path).drive; }

char CurrentDrive() { return DriveOf(WorkingDirectory()); }

void RememberDirectory(const std::string& unix_dir) { RememberedDirectories()[DriveOf(unix_dir)] = unix_dir; }

std::optional<std::string> DriveDirectory(char letter) {
    const char drive = dbcs::AsciiUpper(letter);
    std::optional<std::string> root = DriveRoot(drive);
    if (!root) return std::nullopt;
    const std::string cwd = WorkingDirectory();
    if (DriveOf(cwd) == drive) return cwd;
    const auto remembered = RememberedDirectories().find(drive);
    // A remembered directory counts only while it still lies on the drive
    // ($HOME may have changed since).
    if (remembered != RememberedDirectories().end() && DriveOf(remembered->second) == drive)
        return remembered->second;
    return root;
}

std::optional<std::string> NameToUtf8(std::string_view cp932_name) {
    std::string utf8 = cp932::ToUtf8(cp932_name);
    // Code page 932 has no U+FFFD of its own: seeing one means a byte that
    // did not convert.
    if (utf8.find("\xEF\xBF\xBD") != std::string::npos) return std::nullopt;
    return utf8;
}

std::optional<std::string> FindEntryNoCase(const std::string& unix_dir, const std::string& utf8_name) {
    struct stat info {};
    if (lstat((unix_dir + "/" + utf8_name).c_str(), &info) == 0) return utf8_name;
    std::optional<std::string> best;
    DirectoryReader reader(unix_dir);
    while (const char* name = reader.Next()) {
        if (AsciiEqualNoCase(name, utf8_name) && (!best || *best > name)) best = name;
    }
    return best;
}

std::optional<std::string> ToUnixPath(std::string_view dos_path) {
    const DosParts parsed = ParseDos(dos_path);
    const char drive = parsed.drive != 0 ? parsed.drive : CurrentDrive();
    const std::optional<std::string> root = DriveRoot(drive);
    if (!root) return std::nullopt;
    Components parts;
    if (!parsed.from_root) {
        const std::optional<std::string> base = DriveDirectory(drive);
        if (!base) return std::nullopt;
        parts = Locate(*base).below_root;
    }
    for (const std::string_view name : parsed.names) {
        if (name == ".") continue;
        if (name == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        std::optional<std::string> utf8 = NameToUtf8(name);
        if (!utf8) return std::nullopt;
        std::optional<std::string> found = FindEntryNoCase(JoinUnix(*root, parts), *utf8);
        parts.push_back(found ? *found : *utf8);
    }
    return JoinUnix(*root, parts);
}

std::optional<std::string> ToDosPath(std::string_view unix_path) {
    const Location where = Locate(MakeAbsolute(unix_path));
    std::string dos{where.drive, ':'};
    for (const std::string& part : where.below_root) {
        std::optional<std::string> name = cp932::FromUtf8(part);
        // A backslash of its own inside a Unix name could not be told from
        // a separator.
        if (!name || dbcs::FindChar(*name, '\\') != std::string::npos) return std::nullopt;
        dos += "\\" + *name;
    }
    if (where.below_root.empty()) dos += "\\";
    return dos;
}

}  // namespace win16::dos
