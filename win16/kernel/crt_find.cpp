// _dos_findfirst and _dos_findnext over a Unix directory. A search takes
// its matches at the first call, sorted by name, and hands them out one by
// one; the find_t names the search by a number in its reserved bytes.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "kernel/cp932.h"
#include "kernel/dbcs.h"
#include "kernel/dospath.h"
#include "kernel/file_replace.h"
#include "win16/crt.h"

namespace {

constexpr unsigned kFileNotFound = 2;
constexpr unsigned kPathNotFound = 3;
constexpr unsigned kNoMoreFiles = 18;
// Searches that a program never ran to their end are dropped beyond this.
constexpr size_t kMaxOpenSearches = 64;

struct Found {
    std::string name;  // code page 932
    char attrib = 0;
    unsigned wr_time = 0;
    unsigned wr_date = 0;
    long size = 0;
};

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

// The DOS view of one directory entry; false when DOS cannot see it.
bool Describe(const std::string& dir, const std::string& utf8_name, Found& found) {
    const std::optional<std::string> name = win16::cp932::FromUtf8(utf8_name);
    if (!name || name->size() >= sizeof(find_t::name) ||
        win16::dbcs::FindChar(*name, '\\') != std::string::npos)
        return false;
    const std::string path = dir + "/" + utf8_name;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    if (S_ISDIR(info.st_mode)) {
        found.attrib = _A_SUBDIR;
    } else if (S_ISREG(info.st_mode)) {
        found.attrib = _A_NORMAL;
        found.size = static_cast<long>(info.st_size);
    } else {
        return false;  // devices, pipes and sockets are no files to DOS
    }
    if (utf8_name[0] == '.' && utf8_name != "." && utf8_name != "..") found.attrib |= _A_HIDDEN;
    if (win16::kernel::IsReadOnlyFile(path)) found.attrib |= _A_RDONLY;
    found.name = *name;
    PackTime(info.st_mtime, found);
    return true;
}

// DOS shows hidden, system files and directories only to a search that
// asks for them.
bool Wanted(const Found& found, unsigned attrib) {
    return (static_cast<unsigned>(found.attrib) & (_A_HIDDEN | _A_SYSTEM | _A_SUBDIR) & ~attrib) == 0;
}

std::vector<Found> Collect(const std::string& dir, std::string_view pattern, unsigned attrib, bool at_root) {
    std::vector<Found> matches;
    DIR* stream = opendir(dir.c_str());
    if (stream == nullptr) return matches;
    while (const dirent* entry = readdir(stream)) {
        const std::string utf8 = entry->d_name;
        // A drive's root has no "." or "..", as under DOS.
        if (at_root && (utf8 == "." || utf8 == "..")) continue;
        Found found;
        if (Describe(dir, utf8, found) && Wanted(found, attrib) && win16::dbcs::MatchesWildcard(pattern, found.name))
            matches.push_back(std::move(found));
    }
    closedir(stream);
    std::sort(matches.begin(), matches.end(), [](const Found& a, const Found& b) { return a.name < b.name; });
    return matches;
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

unsigned _dos_findfirst(const char* path, unsigned attrib, struct find_t* fileinfo) {
    if (path == nullptr || fileinfo == nullptr) return kFileNotFound;
    const auto [dir_part, pattern] = SplitPattern(path);
    if (pattern.empty() || attrib == _A_VOLID) return kFileNotFound;  // no volume labels here
    const std::optional<std::string> dir = win16::dos::ToUnixPath(dir_part.empty() ? "." : dir_part);
    struct stat info {};
    if (!dir || stat(dir->c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return kPathNotFound;

    const std::optional<std::string> root = win16::dos::DriveRoot(win16::dos::DriveOf(*dir));
    Search search{Collect(*dir, pattern, attrib, root && *root == *dir)};
    if (search.matches.empty()) return kFileNotFound;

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
