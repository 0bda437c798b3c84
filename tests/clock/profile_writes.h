// Every write the clock asks of its settings file, as the test sees it:
// WritePrivateProfileString is wrapped at link time (see CMakeLists.txt) so
// that the keys a save tries, and where it stopped, can be read.
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct ProfileWrite {
    std::string key;
    bool written = false;

    bool operator==(const ProfileWrite&) const = default;
};

inline void PrintTo(const ProfileWrite& w, std::ostream* os) { *os << w.key << (w.written ? " written" : " failed"); }

std::vector<ProfileWrite> ProfileWrites();
