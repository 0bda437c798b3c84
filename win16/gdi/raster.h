// Filling areas of a target with a pattern through a raster operation.
// Coordinates are surface pixels; everything is clipped to the target and
// recorded as damage.
#pragma once

#include "gdi/dc.h"
#include "gdi/pattern.h"

namespace win16::gdi {

void FillArea(const DrawTarget& t, const RECT& area, const RealizedPattern& pattern, uint8_t rop);
// One row from x0 up to, not including, x1.
void FillSpan(const DrawTarget& t, int y, int x0, int x1, const RealizedPattern& pattern, uint8_t rop);
// One pixel through a raster operation with a pen colour as the pattern.
void PlotPixel(const DrawTarget& t, int x, int y, uint32_t pen, uint8_t rop);

}  // namespace win16::gdi
