// Clipping to rectangles, in the DC's device coordinates.
#include "gdi/dc.h"
#include "gdi/rect_ops.h"

using namespace win16::gdi;

namespace {

int VisibleKind(const DcObject& dc) { return TargetOf(dc).Drawable() ? SIMPLEREGION : NULLREGION; }

}  // namespace

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DcObject* dc = FindDC(hdc);
    if (!dc) return ERROR;
    const POINT a = LogicalToDevice(dc->state, left, top);
    const POINT b = LogicalToDevice(dc->state, right, bottom);
    const RECT r = NormalizedRect(a.x, a.y, b.x, b.y);
    dc->state.clip = dc->state.clip ? IntersectRects(*dc->state.clip, r) : r;
    return VisibleKind(*dc);
}

int SelectClipRgn(HDC hdc, HRGN hrgn) {
    DcObject* dc = FindDC(hdc);
    if (!dc) return ERROR;
    if (!hrgn) {
        dc->state.clip.reset();
        return VisibleKind(*dc);
    }
    RegionObject* rgn = Objects().Find<RegionObject>(hrgn);
    if (!rgn) return ERROR;
    dc->state.clip = rgn->rect;
    return VisibleKind(*dc);
}

int GetClipBox(HDC hdc, LPRECT lprc) {
    DcObject* dc = FindDC(hdc);
    if (!dc || !lprc) return ERROR;
    const DrawTarget t = TargetOf(*dc);
    if (!t.Drawable()) {
        *lprc = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    *lprc = OffsetRectBy(t.clip, -t.offset.x, -t.offset.y);
    return SIMPLEREGION;
}

BOOL PtVisible(HDC hdc, int x, int y) {
    DcObject* dc = FindDC(hdc);
    if (!dc) return FALSE;
    const DrawTarget t = TargetOf(*dc);
    return t.surface && RectContains(t.clip, t.X(x), t.Y(y));
}
