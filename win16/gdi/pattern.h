// A brush made ready for drawing on one target: eight rows of eight pixels
// in the target's format, anchored at the brush origin.
#pragma once

#include "gdi/dc.h"

namespace win16::gdi {

struct RealizedPattern {
    Pattern8x8 pixels{};
    POINT origin{};  // surface pixels
    bool empty = true;  // the null brush paints nothing

    const uint32_t* Row(int y) const { return &pixels[static_cast<size_t>((y - origin.y) & 7) * 8]; }
    int Phase(int x) const { return (x - origin.x) & 7; }
};

RealizedPattern SolidPattern(uint32_t pixel);
// nullptr or a bad handle gives the empty pattern.
RealizedPattern RealizeBrush(const BrushObject* brush, const DcState& state, const DrawTarget& target);
RealizedPattern RealizeBrush(HBRUSH brush, const DcState& state, const DrawTarget& target);

}  // namespace win16::gdi
