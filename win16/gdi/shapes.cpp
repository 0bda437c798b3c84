// Pixels, lines, rectangles and ellipses.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "gdi/color.h"
#include "gdi/raster.h"
#include "gdi/rect_ops.h"
#include "gdi/rop.h"

namespace win16::gdi {
namespace {

// Dash lengths in pixels, on and off alternately, as a display shows them.
struct DashPattern {
    std::array<int, 6> lengths{};
    int count = 0;
};

DashPattern DashesOf(UINT style) {
    switch (style) {
    case PS_DASH: return {{18, 6}, 2};
    case PS_DOT: return {{3, 3}, 2};
    case PS_DASHDOT: return {{9, 6, 3, 6}, 4};
    case PS_DASHDOTDOT: return {{9, 3, 3, 3, 3, 3}, 6};
    default: return {};
    }
}

struct Pen {
    bool null = true;
    uint32_t colour = 0;
    uint32_t gap_colour = 0;
    bool opaque_gaps = false;  // gaps of a dashed line get the background colour
    int width = 1;
    DashPattern dashes;
    uint8_t rop = 0;
};

Pen RealizePen(const DcObject& dc, const DrawTarget& t) {
    Pen p;
    const PenObject* pen = Objects().Find<PenObject>(dc.state.pen);
    if (!pen || pen->log.lopnStyle == PS_NULL) return p;
    p.null = false;
    p.colour = TargetPixel(t, pen->log.lopnColor);
    p.gap_colour = TargetPixel(t, dc.state.bk_color);
    p.opaque_gaps = dc.state.bk_mode == OPAQUE;
    p.width = std::clamp(pen->log.lopnWidth.x, 1, 1 << 15);
    // Wide pens are always solid, as in Windows.
    if (p.width == 1) p.dashes = DashesOf(pen->log.lopnStyle);
    p.rop = RopFromRop2(dc.state.rop2);
    return p;
}

// Tracks where along a dashed line the next pixel falls.
class DashWalker {
public:
    explicit DashWalker(const DashPattern& d) : dashes_(d) {}
    // True when the pixel is drawn with the pen, false in a gap.
    bool Step() {
        if (dashes_.count == 0) return true;
        const bool on = (index_ % 2) == 0;
        if (++run_ >= dashes_.lengths[index_]) {
            run_ = 0;
            index_ = (index_ + 1) % dashes_.count;
        }
        return on;
    }

private:
    const DashPattern& dashes_;
    int index_ = 0;
    int run_ = 0;
};

void StampPen(const DrawTarget& t, const Pen& pen, int x, int y, uint32_t colour) {
    if (pen.width == 1) {
        PlotPixel(t, x, y, colour, pen.rop);
        return;
    }
    const int half = pen.width / 2;
    FillArea(t, RECT{x - half, y - half, x - half + pen.width, y - half + pen.width}, SolidPattern(colour), pen.rop);
}

// Cuts a very long line down to the part near the clip rectangle, so that
// a program's far-off coordinates cost no time. Lines of ordinary length
// are left alone and keep their exact pixels and dash phase.
bool ShortenLongLine(const RECT& clip, int margin, int& x0, int& y0, int& x1, int& y1) {
    constexpr int kLongLine = 4096;
    if (std::abs(x1 - x0) <= kLongLine && std::abs(y1 - y0) <= kLongLine) return true;
    const double lo_x = clip.left - margin, hi_x = clip.right + margin;
    const double lo_y = clip.top - margin, hi_y = clip.bottom + margin;
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - lo_x, hi_x - x0, y0 - lo_y, hi_y - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    const int nx0 = static_cast<int>(std::lround(x0 + t0 * dx)), ny0 = static_cast<int>(std::lround(y0 + t0 * dy));
    x1 = static_cast<int>(std::lround(x0 + t1 * dx)), y1 = static_cast<int>(std::lround(y0 + t1 * dy));
    x0 = nx0, y0 = ny0;
    return true;
}

// Bresenham from (x0, y0) up to, not including, (x1, y1).
void DrawLine(const DrawTarget& t, const Pen& pen, int x0, int y0, int x1, int y1) {
    if (pen.null || !t.surface) return;
    if (!ShortenLongLine(t.clip, pen.width + 1, x0, y0, x1, y1)) return;
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    DashWalker dashes(pen.dashes);
    while (x0 != x1 || y0 != y1) {
        if (dashes.Step())
            StampPen(t, pen, x0, y0, pen.colour);
        else if (pen.opaque_gaps)
            StampPen(t, pen, x0, y0, pen.gap_colour);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// The pixels of row y inside the ellipse that fills `box`: [lo, hi).
bool EllipseSpan(const RECT& box, int y, int& lo, int& hi) {
    const double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
    if (rx <= 0 || ry <= 0) return false;
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double v = (y + 0.5 - cy) / ry;
    if (v <= -1.0 || v >= 1.0) return false;
    const double half = rx * std::sqrt(1.0 - v * v);
    lo = static_cast<int>(std::ceil(cx - half - 0.5));
    hi = static_cast<int>(std::floor(cx + half - 0.5)) + 1;
    return lo < hi;
}

struct ShapeContext {
    DcObject* dc = nullptr;
    DrawTarget target;
    Pen pen;
    RealizedPattern brush;
    uint8_t fill_rop = 0;
};

bool MakeShapeContext(HDC hdc, ShapeContext& c) {
    c.dc = FindDC(hdc);
    if (!c.dc) return false;
    c.target = TargetOf(*c.dc);
    c.pen = RealizePen(*c.dc, c.target);
    c.brush = RealizeBrush(c.dc->state.brush, c.dc->state, c.target);
    c.fill_rop = RopFromRop2(c.dc->state.rop2);
    return true;
}

// The box of a shape in surface pixels; a shape drawn without a pen is one
// pixel smaller each way, as in Windows.
RECT ShapeBox(const ShapeContext& c, int left, int top, int right, int bottom) {
    RECT box = NormalizedRect(c.target.X(left), c.target.Y(top), c.target.X(right), c.target.Y(bottom));
    if (c.pen.null) {
        --box.right;
        --box.bottom;
    }
    return box;
}

void FillStrip(const DrawTarget& t, const RECT& r, const RealizedPattern& p, uint8_t rop) {
    if (!IsEmptyRect(r)) FillArea(t, r, p, rop);
}

}  // namespace
}  // namespace win16::gdi

using namespace win16::gdi;

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF c) {
    DcObject* dc = FindDC(hdc);
    if (!dc) return CLR_INVALID;
    const DrawTarget t = TargetOf(*dc);
    const int sx = t.X(x), sy = t.Y(y);
    if (!t.surface || !RectContains(t.clip, sx, sy)) return CLR_INVALID;
    const uint32_t p = TargetPixel(t, c);
    t.surface->Row(sy)[sx] = p;
    t.surface->AddDamage(RECT{sx, sy, sx + 1, sy + 1});
    return ColorFromPixel(p);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DcObject* dc = FindDC(hdc);
    if (!dc) return CLR_INVALID;
    const DrawTarget t = TargetOf(*dc);
    const int sx = t.X(x), sy = t.Y(y);
    if (!t.surface || !RectContains(t.clip, sx, sy)) return CLR_INVALID;
    return ColorFromPixel(t.surface->At(sx, sy));
}

DWORD MoveTo(HDC hdc, int x, int y) {
    DcObject* dc = FindDC(hdc);
    if (!dc) return 0;
    const POINT old = dc->state.position;
    dc->state.position = POINT{x, y};
    return PackPoint(old);
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lpPoint) {
    DcObject* dc = FindDC(hdc);
    if (!dc) return FALSE;
    if (lpPoint) *lpPoint = dc->state.position;
    dc->state.position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    ShapeContext c;
    if (!MakeShapeContext(hdc, c)) return FALSE;
    const POINT from = c.dc->state.position;
    DrawLine(c.target, c.pen, c.target.X(from.x), c.target.Y(from.y), c.target.X(x), c.target.Y(y));
    c.dc->state.position = POINT{x, y};
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    ShapeContext c;
    if (!MakeShapeContext(hdc, c) || !points || count < 2) return FALSE;
    for (int i = 1; i < count; ++i)
        DrawLine(c.target, c.pen, c.target.X(points[i - 1].x), c.target.Y(points[i - 1].y), c.target.X(points[i].x),
                 c.target.Y(points[i].y));
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    ShapeContext c;
    if (!MakeShapeContext(hdc, c)) return FALSE;
    const RECT box = ShapeBox(c, left, top, right, bottom);
    const int w = c.pen.null ? 0 : c.pen.width;
    const RECT inside{box.left + w, box.top + w, box.right - w, box.bottom - w};
    if (!c.brush.empty) FillStrip(c.target, inside, c.brush, c.fill_rop);
    if (c.pen.null || IsEmptyRect(box)) return TRUE;
    if (w == 1) {
        const int r = box.right - 1, b = box.bottom - 1;
        DrawLine(c.target, c.pen, box.left, box.top, r, box.top);
        DrawLine(c.target, c.pen, r, box.top, r, b);
        DrawLine(c.target, c.pen, r, b, box.left, b);
        DrawLine(c.target, c.pen, box.left, b, box.left, box.top);
        if (box.left == r || box.top == b) PlotPixel(c.target, r, b, c.pen.colour, c.pen.rop);
        return TRUE;
    }
    // A wide pen draws its frame inside the rectangle.
    const RealizedPattern ink = SolidPattern(c.pen.colour);
    const int h = std::min(w, box.bottom - box.top);
    FillStrip(c.target, RECT{box.left, box.top, box.right, box.top + h}, ink, c.pen.rop);
    FillStrip(c.target, RECT{box.left, std::max(box.bottom - w, box.top + h), box.right, box.bottom}, ink, c.pen.rop);
    FillStrip(c.target, RECT{box.left, inside.top, std::min(box.left + w, box.right), inside.bottom}, ink, c.pen.rop);
    FillStrip(c.target, RECT{std::max(box.right - w, box.left + w), inside.top, box.right, inside.bottom}, ink,
              c.pen.rop);
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    ShapeContext c;
    if (!MakeShapeContext(hdc, c)) return FALSE;
    const RECT box = ShapeBox(c, left, top, right, bottom);
    const int w = c.pen.null ? 0 : c.pen.width;
    const RECT inner{box.left + w, box.top + w, box.right - w, box.bottom - w};
    const RealizedPattern ink = SolidPattern(c.pen.colour);
    const int first = std::max(box.top, c.target.clip.top), last = std::min(box.bottom, c.target.clip.bottom);
    for (int y = first; y < last; ++y) {
        int lo, hi;
        if (!EllipseSpan(box, y, lo, hi)) continue;
        // The outline is what lies outside the inner ellipse (a pen's width
        // further in); the brush fills the rest.
        int in_lo = lo, in_hi = hi;
        if (w > 0 && !EllipseSpan(inner, y, in_lo, in_hi)) in_lo = in_hi = lo;
        in_lo = std::max(in_lo, lo);
        in_hi = std::min(in_hi, hi);
        if (!c.brush.empty && in_lo < in_hi) FillSpan(c.target, y, in_lo, in_hi, c.brush, c.fill_rop);
        if (w > 0) {
            if (in_lo >= in_hi) {
                FillSpan(c.target, y, lo, hi, ink, c.pen.rop);
            } else {
                FillSpan(c.target, y, lo, in_lo, ink, c.pen.rop);
                FillSpan(c.target, y, in_hi, hi, ink, c.pen.rop);
            }
        }
    }
    return TRUE;
}
