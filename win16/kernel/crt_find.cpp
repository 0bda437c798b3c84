// _dos_findfirst and _dos_findnext over a Unix directory. A search takes
// its matches at the first call, sorted by name, and hands them out one by
// one; the find_t names the search by a number in its reserved bytes.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "kernel/cp932.h"
#include "kernel/dbcs.h"
#include "kernel/dospath.h"
#include "kernel/dos_find.h"
#include "win16/crt.h"

namespace {

constexpr unsigned kFileNotFound = 2;
constexpr unsigned kPathNotFound = 3;
constexpr unsigned kNoMoreFiles = 18;
// Searches that a program never ran to their end are dropped beyond this.
constexpr size_t kMaxOpenSearches = 64;

using Found = win16::kernel::DosEntry;

struct Search {
    std::vector<Found> matches;
    size_t next = 0;
};

struct SearchTable {
    std::map<uint32_t, Search> open;
    uint32_t last_id = 0;
};

SearchTable& Searches() {
    static SearchTable table;
    return table;
}

void PackTime(time_t mtime, Found& found) {
    tm local{};
    if (localtime_r(&mtime, &local) == nullptr || local.tm_year < 80) {
        found.wr_date = (1 << 5) | 1;  // 1980-01-01, the first day DOS can tell
        return;
    }
    found.wr_time = static_cast<unsigned>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    found.wr_date = static_cast<unsigned>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
}

// The kind the directory entry itself tells; for a link (to be followed)
// or a file system that does not say, a stat of the entry.
enum class Kind { kDirectory, kFile, kOther };

Kind KindOf(const dirent& entry, const std::string& path, struct stat& info, bool& stated) {
    if (entry.d_type == DT_DIR) return Kind::kDirectory;
    if (entry.d_type == DT_REG) return Kind::kFile;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return Kind::kOther;
    stated = stat(path.c_str(), &info) == 0;
    if (!stated) return Kind::kOther;
    return S_ISDIR(info.st_mode) ? Kind::kDirectory : S_ISREG(info.st_mode) ? Kind::kFile : Kind::kOther;
}

// Size, time and the read-only bit: no write permission at all, or none
// for this user, reads as DOS's read-only attribute.
bool AddDetails(const std::string& path, struct stat& info, bool stated, Found& found) {
    if (!stated && stat(path.c_str(), &info) != 0) return false;
    if ((found.attrib & _A_SUBDIR) == 0) found.size = static_cast<long>(info.st_size);
    if ((info.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0) found.attrib |= _A_RDONLY;
    PackTime(info.st_mtime, found);
    return true;
}

// DOS shows hidden, system files and directories only to a search that
// asks for them.
bool Wanted(const Found& found, unsigned attrib) {
    return (static_cast<unsigned>(found.attrib) & (_A_HIDDEN | _A_SYSTEM | _A_SUBDIR) & ~attrib) == 0;
}

// The DOS view of one directory entry, when DOS can see it and the search
// wants it: the name and the wildcard decide before any look at the file.
std::optional<Found> Describe(const std::string& dir, const dirent& entry, std::string_view pattern, unsigned attrib,
                              win16::kernel::EntryDetail detail) {
    const std::string_view utf8_name = entry.d_name;
    std::optional<std::string> name = win16::cp932::FromUtf8(utf8_name);
    if (!name || name->size() >= sizeof(find_t::name) || win16::dbcs::FindChar(*name, '\\') != std::string::npos ||
        !win16::dbcs::MatchesWildcard(pattern, *name))
        return std::nullopt;
    Found found;
    if (utf8_name[0] == '.' && utf8_name != "." && utf8_name != "..") found.attrib |= _A_HIDDEN;
    if ((found.attrib & ~attrib & _A_HIDDEN) != 0) return std::nullopt;
    const std::string path = dir + "/" + std::string(utf8_name);
    struct stat info {};
    bool stated = false;
    const Kind kind = KindOf(entry, path, info, stated);
    if (kind == Kind::kOther) return std::nullopt;  // devices, pipes and sockets are no files to DOS
    found.attrib |= kind == Kind::kDirectory ? _A_SUBDIR : _A_NORMAL;
    if (!Wanted(found, attrib)) return std::nullopt;
    if (detail == win16::kernel::EntryDetail::kEverything && !AddDetails(path, info, stated, found)) return std::nullopt;
    found.name = std::move(*name);
    return found;
}

void Fill(const Found& found, uint32_t id, find_t* info) {
    std::memset(info->reserved, 0, sizeof info->reserved);
    std::memcpy(info->reserved, &id, sizeof id);
    info->attrib = found.attrib;
    info->wr_time = found.wr_time;
    info->wr_date = found.wr_date;
    info->size = found.size;
    std::memcpy(info->name, found.name.c_str(), found.name.size() + 1);
}

// The directory part of a search path and its last component.
std::pair<std::string_view, std::string_view> SplitPattern(std::string_view path) {
    size_t cut = 0;
    for (size_t i = 0; i < path.size(); i += win16::dbcs::CharLength(path, i))
        if (path[i] == '\\' || path[i] == '/' || (i == 1 && path[i] == ':')) cut = i + 1;
    return {path.substr(0, cut), path.substr(cut)};
}

}  // namespace

std::optional<std::vector<win16::kernel::DosEntry>> win16::kernel::FindDosEntries(std::string_view path,
                                                                                 unsigned attrib, EntryDetail detail) {
    const auto [dir_part, pattern] = SplitPattern(path);
    const std::optional<std::string> dir = win16::dos::ToUnixPath(dir_part.empty() ? "." : dir_part);
    struct stat info {};
    if (!dir || stat(dir->c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
    // A drive's root has no "." or "..", as under DOS.
    const std::optional<std::string> root = win16::dos::DriveRoot(win16::dos::DriveOf(*dir));
    const bool at_root = root && *root == *dir;
    std::vector<DosEntry> matches;
    DIR* stream = opendir(dir->c_str());
    if (stream == nullptr) return matches;
    while (const dirent* entry = readdir(stream)) {
        const std::string_view name = entry->d_name;
        if (at_root && (name == "." || name == "..")) continue;
        if (std::optional<DosEntry> found = Describe(*dir, *entry, pattern, attrib, detail))
            matches.push_back(std::move(*found));
    }
    closedir(stream);
    return matches;
}

unsigned _dos_findfirst(const char* path, unsigned attrib, struct find_t* fileinfo) {
    if (path == nullptr || fileinfo == nullptr) return kFileNotFound;
    const auto [dir_part, pattern] = SplitPattern(path);
    if (pattern.empty() || attrib == _A_VOLID) return kFileNotFound;  // no volume labels here
    std::optional<std::vector<Found>> matches =
        win16::kernel::FindDosEntries(path, attrib, win16::kernel::EntryDetail::kEverything);
    if (!matches) return kPathNotFound;
    if (matches->empty()) return kFileNotFound;
    std::sort(matches->begin(), matches->end(), [](const Found& a, const Found& b) { return a.name < b.name; });
    Search search{std::move(*matches)};

    SearchTable& table = Searches();
    if (table.open.size() >= kMaxOpenSearches) table.open.erase(table.open.begin());
    const uint32_t id = ++table.last_id;
    Fill(search.matches[0], id, fileinfo);
    search.next = 1;
    table.open.emplace(id, std::move(search));
    return 0;
}

unsigned _dos_findnext(struct find_t* fileinfo) {
    if (fileinfo == nullptr) return kNoMoreFiles;
    uint32_t id = 0;
    std::memcpy(&id, fileinfo->reserved, sizeof id);
    SearchTable& table = Searches();
    const auto it = table.open.find(id);
    if (it == table.open.end()) return kNoMoreFiles;
    Search& search = it->second;
    if (search.next >= search.matches.size()) {
        table.open.erase(it);
        return kNoMoreFiles;
    }
    Fill(search.matches[search.next++], id, fileinfo);
    return 0;
}
