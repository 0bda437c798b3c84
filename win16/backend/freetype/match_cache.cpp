/*
 * Keeps request-to-font-file answers in a line-based text file, together with a snapshot of what
 * they depended on. Saving writes a header, then the lines for variables, paths and answers.
 * Loading rebuilds the variable and path lines from the present state and compares them as text,
 * so both directions must go on using the same line builders. One mismatch or unknown line gives
 * an empty cache, which sends the caller back to fontconfig.
 */
#include "backend/freetype/match_cache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "kernel/dospath.h"
#include "kernel/user_dirs.h"

namespace win16::freetype {
namespace {

// Change this whenever the line format changes: a file with another first line loads as empty.
constexpr const char* kHeader = "font matches 1";

// What fontconfig takes from the environment: where its configuration is,
// the user's directories, and the language it prefers faces for.
constexpr const char* kSteering[] = {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "FC_LANG",
                                     "LC_ALL",          "LC_CTYPE",        "LANG",               "HOME",
                                     "XDG_CONFIG_HOME", "XDG_DATA_HOME",   "XDG_CACHE_HOME"};

// An unset variable gives "env LANG" and an empty one "env LANG=", so going from one to the other
// also counts as a change.
std::string EnvironmentLine(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string("env ") + name + "=" + value : std::string("env ") + name;
}

// A path as it stands now: enough of its inode to see it replaced,
// rewritten, or an entry added to it; "-" where there is nothing.
std::string WatchLine(const std::string& path) {
    struct stat info {};
    // A missing path gets a line too, so that its later creation makes the lines differ.
    if (stat(path.c_str(), &info) != 0) return "watch - " + path;
    std::ostringstream line;
    line << "watch " << info.st_ino << ' ' << info.st_size << ' ' << info.st_mtim.tv_sec << '.'
         << info.st_mtim.tv_nsec << ' ' << info.st_ctim.tv_sec << '.' << info.st_ctim.tv_nsec << ' ' << path;
    return line.str();
}

std::string PathOfWatchLine(const std::string& line) {
    // "watch - PATH" or "watch INODE SIZE MTIME CTIME PATH"
    std::istringstream in(line);
    std::string word, path;
    in >> word >> word;
    // For "watch 7 4096 1.5 1.5 /a b" the inode is already in `word`; the loop drops the size and
    // both times, `get` the one space, and `getline` takes "/a b" with its blank.
    if (word != "-")
        for (int i = 0; i < 3; ++i) in >> word;
    in.get();
    std::getline(in, path);
    return path;
}

}  // namespace

std::vector<std::string> UserFontPlaces() {
    const std::string home = dos::HomeDirectory();
    const std::string data_home = kernel::BaseDirectory("XDG_DATA_HOME", "/.local/share");
    const std::string config_home = kernel::BaseDirectory("XDG_CONFIG_HOME", "/.config");
    return {config_home + "/fontconfig",  config_home + "/fontconfig/fonts.conf", config_home + "/fontconfig/conf.d",
            home + "/.fonts.conf",        home + "/.fonts.conf.d",                data_home + "/fonts",
            home + "/.fonts"};
}

std::string MatchCachePath() { return kernel::UserCacheDirectory() + "/font-matches"; }

MatchCache MatchCache::Load(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return {};
    std::set<std::string> steering;
    for (const char* name : kSteering) steering.insert(EnvironmentLine(name));
    MatchCache cache;
    size_t steering_seen = 0;
    while (std::getline(in, line)) {
        if (line.starts_with("env ")) {
            if (!steering.contains(line)) return {};
            ++steering_seen;
        } else if (line.starts_with("watch ")) {
            // Runs stat on the path again; the kept line must come out the same to the last digit.
            if (WatchLine(PathOfWatchLine(line)) != line) return {};
        } else if (line.starts_with("match ")) {
            std::istringstream fields(line.substr(6));
            int request = 0;
            FontFile file;
            if (!(fields >> request >> file.index) || fields.get() != ' ' || !std::getline(fields, file.path))
                return {};
            cache.matches_[request] = file;
        } else {
            return {};
        }
    }
    // The lines present have matched by now; the count refuses a file that lacks some of them.
    if (steering_seen != steering.size()) return {};
    return cache;
}

std::optional<FontFile> MatchCache::Find(int request) const {
    const auto it = matches_.find(request);
    if (it == matches_.end()) return std::nullopt;
    return it->second;
}

bool MatchCache::Save(const std::string& path, const std::vector<std::string>& watched) const {
    std::ostringstream out;
    out << kHeader << '\n';
    for (const char* name : kSteering) out << EnvironmentLine(name) << '\n';
    // A set, since fontconfig's own directories can repeat the user's places.
    std::set<std::string> paths(watched.begin(), watched.end());
    for (const auto& [request, file] : matches_) paths.insert(file.path);
    for (const std::string& p : paths)
        if (p.find('\n') == std::string::npos) out << WatchLine(p) << '\n';
    for (const auto& [request, file] : matches_)
        if (file.path.find('\n') == std::string::npos)
            out << "match " << request << ' ' << file.index << ' ' << file.path << '\n';

    if (!kernel::MakeDirectories(kernel::ParentDirectory(path), 0700)) return false;
    // Whole or not at all: another start may read it meanwhile.
    const std::string temporary = path + "." + std::to_string(getpid()) + ".tmp";
    {
        std::ofstream file(temporary, std::ios::trunc);
        file << out.str();
        // Flushing brings out write errors, such as a full disk, before the rename replaces the
        // old file.
        if (!file.flush()) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace win16::freetype
