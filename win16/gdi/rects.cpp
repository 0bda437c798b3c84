// Rectangles filled, framed or inverted with a brush given for the call,
// not the DC's.
#include "gdi/color.h"
#include "gdi/raster.h"
#include "gdi/rect_ops.h"
#include "gdi/rop.h"

using namespace win16::gdi;

namespace {

void FillStrip(const DrawTarget& t, const RECT& r, const RealizedPattern& p, uint8_t rop) {
    if (!IsEmptyRect(r)) FillArea(t, r, p, rop);
}

bool RectTarget(HDC hdc, const RECT* r, DcObject*& dc, DrawTarget& t, RECT& area) {
    dc = FindDC(hdc);
    if (!dc || !r) return false;
    t = TargetOf(*dc);
    area = RECT{t.X(r->left), t.Y(r->top), t.X(r->right), t.Y(r->bottom)};
    return !IsEmptyRect(area);
}

void FrameWith(const DrawTarget& t, const RECT& a, const RealizedPattern& p, uint8_t rop) {
    FillStrip(t, RECT{a.left, a.top, a.right, a.top + 1}, p, rop);
    if (a.bottom - a.top > 1) FillStrip(t, RECT{a.left, a.bottom - 1, a.right, a.bottom}, p, rop);
    FillStrip(t, RECT{a.left, a.top + 1, a.left + 1, a.bottom - 1}, p, rop);
    if (a.right - a.left > 1) FillStrip(t, RECT{a.right - 1, a.top + 1, a.right, a.bottom - 1}, p, rop);
}

constexpr uint8_t kPatCopy = RopIndex(PATCOPY);

}  // namespace

int FillRect(HDC hdc, const RECT* lprc, HBRUSH hbr) {
    DcObject* dc;
    DrawTarget t;
    RECT area;
    if (!RectTarget(hdc, lprc, dc, t, area)) return dc && lprc ? 1 : 0;
    const RealizedPattern p = RealizeBrush(hbr, dc->state, t);
    if (!p.empty) FillArea(t, area, p, kPatCopy);
    return 1;
}

int FrameRect(HDC hdc, const RECT* lprc, HBRUSH hbr) {
    DcObject* dc;
    DrawTarget t;
    RECT area;
    if (!RectTarget(hdc, lprc, dc, t, area)) return dc && lprc ? 1 : 0;
    const RealizedPattern p = RealizeBrush(hbr, dc->state, t);
    if (!p.empty) FrameWith(t, area, p, kPatCopy);
    return 1;
}

void InvertRect(HDC hdc, const RECT* lprc) {
    DcObject* dc;
    DrawTarget t;
    RECT area;
    if (RectTarget(hdc, lprc, dc, t, area)) FillArea(t, area, SolidPattern(0), RopIndex(DSTINVERT));
}

void DrawFocusRect(HDC hdc, const RECT* lprc) {
    DcObject* dc;
    DrawTarget t;
    RECT area;
    if (!RectTarget(hdc, lprc, dc, t, area)) return;
    RealizedPattern dots;
    dots.empty = false;
    for (int i = 0; i < 64; ++i) dots.pixels[i] = ((i / 8 + i % 8) % 2) ? kBlackPixel : kWhitePixel;
    FrameWith(t, area, dots, RopIndex(PATINVERT));
}
