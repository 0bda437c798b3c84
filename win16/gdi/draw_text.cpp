// DrawText: lines, word wrapping, alignment in a rectangle and the '&'
// prefix that underlines a mnemonic.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "gdi/rect_ops.h"
#include "gdi/text_decode.h"
#include "gdi/text_render.h"

namespace win16::gdi {
namespace {

struct DisplayChar {
    char32_t code;
    int advance;
    bool wide;        // a double-byte character: lines may break beside it
    bool underlined;  // followed a '&'
};

using Paragraph = std::vector<DisplayChar>;

bool IsSpace(char32_t c) { return c == ' ' || c == 0x3000; }

// Characters that may not begin a line (closing marks, small kana, the
// long vowel mark): a line break before one moves back a character.
bool NoBreakBefore(char32_t c) {
    static constexpr char32_t kClosers[] = {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0x300D, 0x300F, 0xFF09, 0x30FC, 0xFF01,
                                            0xFF1F, 0x3063, 0x3083, 0x3085, 0x3087, 0x30C3, 0x30E3, 0x30E5, 0x30E7,
                                            0xFF64, 0xFF61, 0xFF63, 0xFF70, ',', '.', ')', '!', '?', ':', ';'};
    return std::find(std::begin(kClosers), std::end(kClosers), c) != std::end(kClosers);
}

// Splits the text into paragraphs at line ends (none for a single line)
// and turns prefixes into underlines.
std::vector<Paragraph> Scan(RealizedFont& font, std::string_view text, UINT format) {
    const bool prefixes = !(format & DT_NOPREFIX);
    const bool single = format & DT_SINGLELINE;
    const int tab = std::max(1, ((format & DT_TABSTOP) ? static_cast<int>((format >> 8) & 0xFF) : 8) *
                                    font.Metrics().tmAveCharWidth);
    std::vector<Paragraph> paragraphs(1);
    bool underline_next = false;
    int pen = 0;
    for (size_t pos = 0; pos < text.size();) {
        const char b = text[pos];
        if (b == '\r' || b == '\n') {
            pos += (b == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
            if (!single) {
                paragraphs.emplace_back();
                pen = 0;
            }
            continue;
        }
        if (prefixes && b == '&') {
            if (pos + 1 >= text.size() || text[pos + 1] != '&') {
                underline_next = true;
                ++pos;
                continue;
            }
            ++pos;  // "&&" shows one '&'
        }
        size_t length;
        const char32_t c = DecodeCharAt(text, pos, length);
        int advance = font.Advance(c);
        if (c == '\t' && (format & DT_EXPANDTABS)) advance = tab - pen % tab;
        paragraphs.back().push_back(DisplayChar{c, advance, length == 2, underline_next});
        underline_next = false;
        pen += advance;
        pos += length;
    }
    return paragraphs;
}

bool BreakAllowed(const Paragraph& p, size_t i) {
    // Between p[i - 1] and p[i].
    if (i == 0 || i >= p.size()) return false;
    if (NoBreakBefore(p[i].code)) return false;
    return IsSpace(p[i - 1].code) || p[i - 1].wide || p[i].wide;
}

struct LineRange {
    const Paragraph* paragraph;
    size_t begin, end;
};

// Wraps a paragraph to `limit` pixels: at the last break opportunity that
// fits, else (a word longer than the line) at the last character that
// fits. Spaces at a break are dropped.
void Wrap(const Paragraph& p, int limit, std::vector<LineRange>& lines) {
    size_t start = 0;
    do {
        int width = 0;
        size_t i = start, last_break = 0;
        for (; i < p.size(); ++i) {
            if (BreakAllowed(p, i) && i > start) last_break = i;
            if (width + p[i].advance > limit && i > start && !IsSpace(p[i].code)) break;
            width += p[i].advance;
        }
        size_t end = i;
        if (i < p.size() && last_break > start) end = last_break;
        size_t visible_end = end;
        while (visible_end > start && IsSpace(p[visible_end - 1].code)) --visible_end;
        lines.push_back(LineRange{&p, start, visible_end});
        start = end;
        while (start < p.size() && IsSpace(p[start].code)) ++start;
    } while (start < p.size());
}

TextLine LineOf(const LineRange& r, int& underline_index) {
    TextLine line;
    underline_index = -1;
    for (size_t i = r.begin; i < r.end; ++i) {
        const DisplayChar& c = (*r.paragraph)[i];
        if (c.underlined) underline_index = static_cast<int>(i - r.begin);
        line.chars.push_back(c.code);
        line.advances.push_back(c.advance);
        line.width += c.advance;
    }
    return line;
}

}  // namespace
}  // namespace win16::gdi

using namespace win16::gdi;

int DrawText(HDC hdc, LPCSTR lpsz, int cb, LPRECT lprc, UINT format) {
    DcObject* dc = FindDC(hdc);
    if (!dc || !lprc || !lpsz) return 0;
    const std::string_view text(lpsz, cb < 0 ? std::strlen(lpsz) : static_cast<size_t>(cb));
    RealizedFont& font = FontOf(dc->state.font);
    const TEXTMETRIC& m = font.Metrics();
    const int line_height = m.tmHeight + ((format & DT_EXTERNALLEADING) ? m.tmExternalLeading : 0);

    const std::vector<Paragraph> paragraphs = Scan(font, text, format);
    std::vector<LineRange> lines;
    const bool wrap = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
    for (const Paragraph& p : paragraphs) {
        if (wrap) Wrap(p, lprc->right - lprc->left, lines);
        else lines.push_back(LineRange{&p, 0, p.size()});
    }
    const int height = line_height * static_cast<int>(lines.size());

    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const LineRange& r : lines) {
            int underline;
            widest = std::max(widest, LineOf(r, underline).width);
        }
        if (lines.size() == 1 || !wrap) lprc->right = lprc->left + widest;
        lprc->bottom = lprc->top + height;
        return height;
    }

    int y = lprc->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) y = lprc->top + (lprc->bottom - lprc->top - line_height) / 2;
        else if (format & DT_BOTTOM) y = lprc->bottom - line_height;
    }
    const int offset = y - lprc->top;
    const DrawTarget t = TargetOf(*dc);
    const uint32_t colour = TargetPixel(t, dc->state.text_color), back = TargetPixel(t, dc->state.bk_color);
    for (const LineRange& r : lines) {
        TextPlacement place;
        const TextLine line = LineOf(r, place.underline_index);
        int x = lprc->left;
        if (format & DT_CENTER) x = lprc->left + (lprc->right - lprc->left - line.width) / 2;
        else if (format & DT_RIGHT) x = lprc->right - line.width;
        place.x = t.X(x);
        place.top = t.Y(y);
        if (!(format & DT_NOCLIP)) place.clip = OffsetRectBy(*lprc, t.offset.x, t.offset.y);
        place.opaque_cell = dc->state.bk_mode == OPAQUE;
        RenderLine(t, font, line, place, colour, back);
        y += line_height;
    }
    return offset + height;
}
