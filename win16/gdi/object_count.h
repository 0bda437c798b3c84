// How many GDI objects a program holds, by kind (stock objects are not
// counted): the proof that drawing code frees what it makes.
#pragma once

namespace win16::gdi {

struct LiveObjectCounts {
    int pens = 0;
    int brushes = 0;
    int fonts = 0;
    int bitmaps = 0;
    int regions = 0;
    int memory_dcs = 0;
    int surface_dcs = 0;
    int icons = 0;
    int cursors = 0;

    int Total() const {
        return pens + brushes + fonts + bitmaps + regions + memory_dcs + surface_dcs + icons + cursors;
    }
    bool operator==(const LiveObjectCounts&) const = default;
};

LiveObjectCounts LiveObjects();

}  // namespace win16::gdi
