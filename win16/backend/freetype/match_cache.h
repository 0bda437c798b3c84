// fontconfig's answers kept from one start to the next. Loading its
// configuration parses some fifty files, longer than all the rest of a
// program's way to its first window; a start that finds the faces it asked
// for last time draws with them at once. The answers hold only while
// nothing fontconfig read has changed: each configuration file and font
// directory it used (and the user's own places, should one appear) is
// kept with its times and size, beside the environment that steers it,
// and any difference drops the whole cache.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gdi/font_rasterizer.h"

namespace win16::freetype {

struct FontFile {
    std::string path;
    int index = 0;
    bool operator<(const FontFile& o) const { return path != o.path ? path < o.path : index < o.index; }
    bool operator==(const FontFile& o) const = default;
};

// A request's number in the cache: its class, bold and italic.
inline int RequestKey(const gdi::FaceRequest& request) {
    return static_cast<int>(request.font_class) * 4 + request.bold * 2 + request.italic;
}

class MatchCache {
public:
    // The cache kept at `path`; empty when there is none or it no longer holds.
    static MatchCache Load(const std::string& path);

    bool Empty() const { return matches_.empty(); }
    std::optional<FontFile> Find(int request) const;
    void Record(int request, const FontFile& file) { matches_[request] = file; }
    void Forget(int request) { matches_.erase(request); }

    // Writes the answers with what they depend on: the files and
    // directories fontconfig read (the faces' own files are added).
    // False when it could not be written; the next start asks again.
    bool Save(const std::string& path, const std::vector<std::string>& watched) const;

private:
    std::map<int, FontFile> matches_;
};

// The places fontconfig reads for a user even where they do not exist yet.
std::vector<std::string> UserFontPlaces();

// Where the running program keeps its answers, in the user's cache.
std::string MatchCachePath();

}  // namespace win16::freetype
