// BitBlt, StretchBlt and PatBlt.
#include <algorithm>
#include <vector>

#include "gdi/color.h"
#include "gdi/raster.h"
#include "gdi/rect_ops.h"
#include "gdi/rop.h"

namespace win16::gdi {
namespace {

// Source pixels: a surface, or a copy of part of it when source and
// destination are the same surface.
struct SourcePixels {
    const uint32_t* pixels = nullptr;
    int stride = 0;
    RECT bounds{};  // surface coordinates that `pixels` covers
    // Row y, indexed from bounds.left.
    const uint32_t* Row(int y) const { return pixels + static_cast<ptrdiff_t>(y - bounds.top) * stride; }
};

// How a source pixel becomes a destination pixel when the two differ in
// kind: a monochrome source draws in the destination's text (black) and
// background (white) colours; a colour source on a monochrome destination
// is white where it has the source DC's background colour.
struct Conversion {
    enum class Kind { None, MonoToColour, ColourToMono } kind = Kind::None;
    uint32_t fore = 0, back = 0, key = 0;
    uint32_t operator()(uint32_t s) const {
        switch (kind) {
        case Kind::MonoToColour: return s == kWhitePixel ? back : fore;
        case Kind::ColourToMono: return s == key ? kWhitePixel : kBlackPixel;
        default: return s;
        }
    }
};

// Where destination offset i along one axis reads its source, nearest
// pixel; `mirror` reads the source backwards.
struct Axis {
    int dst_start, dst_len, src_start, src_len;
    bool mirror;
    int Map(int i) const {
        const int64_t k = (int64_t{2} * i + 1) * src_len / (int64_t{2} * dst_len);
        return static_cast<int>(mirror ? src_start + src_len - 1 - k : src_start + k);
    }
};

// Makes extents positive; a negative one flips the axis.
Axis MakeAxis(int dst, int dst_len, int src, int src_len) {
    bool mirror = false;
    if (dst_len < 0) {
        dst += dst_len + 1;
        dst_len = -dst_len;
        mirror = !mirror;
    }
    if (src_len < 0) {
        src += src_len + 1;
        src_len = -src_len;
        mirror = !mirror;
    }
    return Axis{dst, dst_len, src, src_len, mirror};
}

// The destination range [lo, hi) within `clip_lo..clip_hi` whose source
// lies within [0, src_size). The mapping is monotonic, so that range is
// contiguous.
bool VisibleRange(const Axis& a, int clip_lo, int clip_hi, int src_lo, int src_hi, int& lo, int& hi) {
    lo = std::max(a.dst_start, clip_lo);
    hi = std::min(a.dst_start + a.dst_len, clip_hi);
    auto inside = [&](int d) {
        const int s = a.Map(d - a.dst_start);
        return s >= src_lo && s < src_hi;
    };
    while (lo < hi && !inside(lo)) ++lo;
    while (hi > lo && !inside(hi - 1)) --hi;
    return lo < hi;
}

struct BlitJob {
    DrawTarget dst;
    const Surface* src = nullptr;  // nullptr: the operation reads no source
    Axis x{}, y{};
    RealizedPattern pattern;
    uint8_t rop = 0;
    Conversion convert;
};

// The source pixels a blit reads. Reading and writing one surface reads
// from a copy, so that an overlapping move sees the pixels as they were.
SourcePixels PrepareSource(const BlitJob& job, const std::vector<int>& columns, int y0, int y1,
                           std::vector<uint32_t>& snapshot) {
    if (job.src != job.dst.surface) return SourcePixels{job.src->Row(0), job.src->Width(), job.src->Bounds()};
    const int ya = job.y.Map(y0 - job.y.dst_start), yb = job.y.Map(y1 - 1 - job.y.dst_start);
    const RECT used{std::min(columns.front(), columns.back()), std::min(ya, yb),
                    std::max(columns.front(), columns.back()) + 1, std::max(ya, yb) + 1};
    const int w = used.right - used.left;
    snapshot.resize(static_cast<size_t>(w) * (used.bottom - used.top));
    for (int sy = used.top; sy < used.bottom; ++sy)
        std::copy_n(job.src->Row(sy) + used.left, w, snapshot.data() + static_cast<size_t>(sy - used.top) * w);
    return SourcePixels{snapshot.data(), w, used};
}

void Run(BlitJob& job) {
    const DrawTarget& t = job.dst;
    if (!t.Drawable() || job.x.dst_len == 0 || job.y.dst_len == 0) return;
    constexpr int kUnbounded = INT32_MAX / 4;  // no source: every column maps
    const RECT src_bounds = job.src ? job.src->Bounds() : RECT{-kUnbounded, -kUnbounded, kUnbounded, kUnbounded};
    int x0, x1, y0, y1;
    if (!VisibleRange(job.x, t.clip.left, t.clip.right, src_bounds.left, src_bounds.right, x0, x1) ||
        !VisibleRange(job.y, t.clip.top, t.clip.bottom, src_bounds.top, src_bounds.bottom, y0, y1))
        return;

    const int n = x1 - x0;
    std::vector<int> columns(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) columns[i] = job.x.Map(x0 + i - job.x.dst_start);

    std::vector<uint32_t> snapshot;
    const SourcePixels source = job.src ? PrepareSource(job, columns, y0, y1, snapshot) : SourcePixels{};
    const bool direct = job.src && job.convert.kind == Conversion::Kind::None && !job.x.mirror &&
                        job.x.src_len == job.x.dst_len;
    std::vector<uint32_t> row_buffer(static_cast<size_t>(n), 0);
    const RopRow op = RopRowFor(job.rop);
    for (int dy = y0; dy < y1; ++dy) {
        const uint32_t* src_row = row_buffer.data();
        if (job.src) {
            const uint32_t* in = source.Row(job.y.Map(dy - job.y.dst_start));
            const int left = source.bounds.left;
            if (direct) {
                src_row = in + (columns[0] - left);
            } else {
                for (int i = 0; i < n; ++i) row_buffer[i] = job.convert(in[columns[i] - left]);
            }
        }
        op(t.surface->Row(dy) + x0, src_row, job.pattern.Row(dy), job.pattern.Phase(x0), n);
    }
    t.surface->AddDamage(RECT{x0, y0, x1, y1});
}

Conversion ConversionBetween(const DrawTarget& dst, const DcState& dst_state, bool src_mono,
                             const DcState& src_state) {
    Conversion c;
    if (src_mono && !dst.mono) {
        c.kind = Conversion::Kind::MonoToColour;
        c.fore = PixelFromColor(dst_state.text_color);
        c.back = PixelFromColor(dst_state.bk_color);
    } else if (!src_mono && dst.mono) {
        c.kind = Conversion::Kind::ColourToMono;
        c.key = PixelFromColor(src_state.bk_color);
    }
    return c;
}

BOOL Blit(HDC hdcDest, int x, int y, int w, int h, HDC hdcSrc, int sx, int sy, int sw, int sh, DWORD dwRop) {
    DcObject* dst = FindDC(hdcDest);
    if (!dst) return FALSE;
    w = ClampCoordinate(w), h = ClampCoordinate(h), sw = ClampCoordinate(sw), sh = ClampCoordinate(sh);
    BlitJob job;
    job.rop = RopIndex(dwRop);
    job.dst = TargetOf(*dst);
    job.pattern = RealizeBrush(dst->state.brush, dst->state, job.dst);
    const int dx = job.dst.X(x), dy = job.dst.Y(y);
    if (RopUsesSource(job.rop)) {
        DcObject* src = FindDC(hdcSrc);
        if (!src) return FALSE;
        const DrawTarget st = TargetOf(*src);
        if (!st.surface) return FALSE;
        job.src = st.surface;
        job.convert = ConversionBetween(job.dst, dst->state, st.mono, src->state);
        job.x = MakeAxis(dx, w, st.X(sx), sw);
        job.y = MakeAxis(dy, h, st.Y(sy), sh);
    } else {
        job.x = MakeAxis(dx, w, 0, w);
        job.y = MakeAxis(dy, h, 0, h);
        job.x.mirror = job.y.mirror = false;
    }
    if (job.src && (job.x.src_len == 0 || job.y.src_len == 0)) return TRUE;
    Run(job);
    return TRUE;
}

}  // namespace
}  // namespace win16::gdi

using namespace win16::gdi;

BOOL BitBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HDC hdcSrc, int nXSrc, int nYSrc,
            DWORD dwRop) {
    // Windows treats negative extents of BitBlt as empty.
    if (nWidth < 0 || nHeight < 0) return FindDC(hdcDest) ? TRUE : FALSE;
    return Blit(hdcDest, nXDest, nYDest, nWidth, nHeight, hdcSrc, nXSrc, nYSrc, nWidth, nHeight, dwRop);
}

BOOL StretchBlt(HDC hdcDest, int nXOriginDest, int nYOriginDest, int nWidthDest, int nHeightDest, HDC hdcSrc,
                int nXOriginSrc, int nYOriginSrc, int nWidthSrc, int nHeightSrc, DWORD dwRop) {
    return Blit(hdcDest, nXOriginDest, nYOriginDest, nWidthDest, nHeightDest, hdcSrc, nXOriginSrc, nYOriginSrc,
                nWidthSrc, nHeightSrc, dwRop);
}

BOOL PatBlt(HDC hdc, int nLeftRect, int nTopRect, int nWidth, int nHeight, DWORD fdwRop) {
    DcObject* dc = FindDC(hdc);
    if (!dc) return FALSE;
    const uint8_t rop = RopIndex(fdwRop);
    if (RopUsesSource(rop)) return FALSE;
    const DrawTarget t = TargetOf(*dc);
    const RealizedPattern pattern = RealizeBrush(dc->state.brush, dc->state, t);
    if (RopUsesPattern(rop) && pattern.empty) return TRUE;
    const int x = t.X(nLeftRect), y = t.Y(nTopRect);
    FillArea(t, NormalizedRect(x, y, ClampCoordinate(int64_t{x} + nWidth), ClampCoordinate(int64_t{y} + nHeight)),
             pattern, rop);
    return TRUE;
}
