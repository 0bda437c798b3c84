#include "gdi/text_render.h"

#include <algorithm>

#include "gdi/raster.h"
#include "gdi/rect_ops.h"
#include "gdi/text_decode.h"

namespace win16::gdi {
namespace {

uint32_t Blend(uint32_t fore, uint32_t back, unsigned coverage) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned f = (fore >> shift) & 0xFF, b = (back >> shift) & 0xFF;
        out |= ((f * coverage + b * (255 - coverage) + 127) / 255) << shift;
    }
    return out;
}

// Returns the pixels it may have changed.
RECT DrawGlyph(Surface& s, const RECT& clip, const GlyphBitmap& g, int pen_x, int baseline, uint32_t colour) {
    const int gx = pen_x + g.left, gy = baseline - g.top;
    const RECT r = IntersectRects(RECT{gx, gy, gx + g.width, gy + g.height}, clip);
    for (int y = r.top; y < r.bottom; ++y) {
        const uint8_t* cov = g.coverage.data() + static_cast<size_t>(y - gy) * g.width - gx;
        uint32_t* row = s.Row(y);
        for (int x = r.left; x < r.right; ++x) {
            const unsigned c = cov[x];
            if (c == 255) row[x] = colour;
            else if (c) row[x] = Blend(colour, row[x], c);
        }
    }
    return r;
}

// A line under or through the text, a twelfth of an em thick.
void Rule(const DrawTarget& t, const RECT& clip, int x0, int x1, int y, int thickness, uint32_t colour) {
    DrawTarget clipped = t;
    clipped.clip = clip;
    FillArea(clipped, RECT{x0, y, x1, y + thickness}, SolidPattern(colour), 0xF0);
}

}  // namespace

TextLine LayOutLine(RealizedFont& font, std::string_view text, const int* dx) {
    TextLine line;
    for (size_t pos = 0; pos < text.size();) {
        size_t length;
        const char32_t c = DecodeCharAt(text, pos, length);
        int advance = font.Advance(c);
        if (dx) {
            advance = 0;
            for (size_t i = 0; i < length; ++i) advance += dx[pos + i];
        }
        line.chars.push_back(c);
        line.advances.push_back(advance);
        line.width += advance;
        pos += length;
    }
    return line;
}

void RenderLine(const DrawTarget& t, RealizedFont& font, const TextLine& line, const TextPlacement& at,
                uint32_t colour, uint32_t background) {
    if (!t.surface) return;
    const RECT clip = at.clip ? IntersectRects(t.clip, *at.clip) : t.clip;
    if (IsEmptyRect(clip)) return;
    const TEXTMETRIC& m = font.Metrics();
    const RECT cell{at.x, at.top, at.x + line.width, at.top + m.tmHeight};
    if (at.opaque_cell) {
        DrawTarget clipped = t;
        clipped.clip = clip;
        FillArea(clipped, cell, SolidPattern(background), 0xF0);
    }
    const int baseline = at.top + m.tmAscent;
    const int em = m.tmHeight - m.tmInternalLeading;
    const int thickness = std::max(1, em / 12);
    const int underline_y = baseline + std::max(1, std::min(m.tmDescent - thickness, m.tmDescent / 2));
    RECT inked = IntersectRects(cell, clip);
    int pen = at.x;
    for (size_t i = 0; i < line.chars.size(); ++i) {
        inked = UnionRects(inked, DrawGlyph(*t.surface, clip, font.Glyph(line.chars[i]), pen, baseline, colour));
        if (static_cast<int>(i) == at.underline_index)
            Rule(t, clip, pen, pen + line.advances[i], underline_y, thickness, colour);
        pen += line.advances[i];
    }
    if (font.Underlined()) Rule(t, clip, at.x, pen, underline_y, thickness, colour);
    if (font.StruckOut()) Rule(t, clip, at.x, pen, baseline - m.tmAscent / 3, thickness, colour);
    t.surface->AddDamage(inked);
}

}  // namespace win16::gdi
