#include "gdi/raster.h"

#include <algorithm>
#include <array>

#include "gdi/rect_ops.h"
#include "gdi/rop.h"

namespace win16::gdi {
namespace {

// The source operand of a fill: nothing, read as zeros.
const uint32_t* ZeroRow(int count) {
    static std::vector<uint32_t> zeros;
    if (zeros.size() < static_cast<size_t>(count)) zeros.resize(static_cast<size_t>(count), 0);
    return zeros.data();
}

}  // namespace

void FillArea(const DrawTarget& t, const RECT& area, const RealizedPattern& pattern, uint8_t rop) {
    if (!t.surface) return;
    const RECT r = IntersectRects(area, t.clip);
    if (IsEmptyRect(r)) return;
    const RopRow row = RopRowFor(rop);
    const int n = r.right - r.left;
    const uint32_t* zeros = ZeroRow(n);
    for (int y = r.top; y < r.bottom; ++y)
        row(t.surface->Row(y) + r.left, zeros, pattern.Row(y), pattern.Phase(r.left), n);
    t.surface->AddDamage(r);
}

void FillSpan(const DrawTarget& t, int y, int x0, int x1, const RealizedPattern& pattern, uint8_t rop) {
    FillArea(t, RECT{x0, y, x1, y + 1}, pattern, rop);
}

void PlotPixel(const DrawTarget& t, int x, int y, uint32_t pen, uint8_t rop) {
    if (!t.surface || !RectContains(t.clip, x, y)) return;
    uint32_t& d = t.surface->Row(y)[x];
    d = ApplyRop(rop, pen, 0, d);
    t.surface->AddDamage(RECT{x, y, x + 1, y + 1});
}

}  // namespace win16::gdi
