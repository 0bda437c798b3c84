// What a DOS directory search finds, for _dos_findfirst and for the
// directory listings of list boxes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win16::kernel {

struct DosEntry {
    std::string name;  // code page 932
    char attrib = 0;   // _A_ bits
    unsigned wr_time = 0;
    unsigned wr_date = 0;
    long size = 0;
};

// How much of each entry a search finds out. A listing needs only names
// and kinds, which the directory itself holds; the read-only bit, the
// size and the time cost a look at each file.
enum class EntryDetail { kKinds, kEverything };

// The entries a search for `path` (a DOS path ending in a pattern) with the
// _A_ bits `attrib` finds, in the directory's own order; empty when the
// directory does not exist. Entries DOS cannot see (names code page 932
// cannot spell, devices, pipes) are left out, as are "." and ".." at a
// drive's root.
std::optional<std::vector<DosEntry>> FindDosEntries(std::string_view path, unsigned attrib, EntryDetail detail);

}  // namespace win16::kernel
