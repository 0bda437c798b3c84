// TextOut, ExtTextOut, and the measuring of text.
#include <algorithm>
#include <cstring>

#include "gdi/raster.h"
#include "gdi/rect_ops.h"
#include "gdi/text_render.h"

namespace win16::gdi {
namespace {

struct TextContext {
    DcObject* dc = nullptr;
    DrawTarget target;
    RealizedFont* font = nullptr;
};

bool MakeTextContext(HDC hdc, TextContext& c) {
    c.dc = FindDC(hdc);
    if (!c.dc) return false;
    c.target = TargetOf(*c.dc);
    c.font = &FontOf(c.dc->state.font);
    return true;
}

// The top left of the text's cells for a reference point, by the DC's
// text alignment; moves the current position on when it is used.
POINT PlaceText(DcObject& dc, const TEXTMETRIC& m, int x, int y, int width) {
    const UINT align = dc.state.text_align;
    const bool update_cp = (align & TA_UPDATECP) != 0;
    if (update_cp) {
        x = dc.state.position.x;
        y = dc.state.position.y;
    }
    int left = x;
    if ((align & TA_CENTER) == TA_CENTER) left = x - width / 2;
    else if (align & TA_RIGHT) left = x - width;
    int top = y;
    if ((align & TA_BASELINE) == TA_BASELINE) top = y - m.tmAscent;
    else if (align & TA_BOTTOM) top = y - m.tmHeight;
    // Centred text leaves the current position where it was.
    if (update_cp && (align & TA_CENTER) != TA_CENTER) dc.state.position.x = (align & TA_RIGHT) ? x - width : x + width;
    return POINT{left, top};
}

uint32_t TextPixel(const TextContext& c) { return TargetPixel(c.target, c.dc->state.text_color); }
uint32_t BackPixel(const TextContext& c) { return TargetPixel(c.target, c.dc->state.bk_color); }

RECT ToSurface(const DrawTarget& t, const RECT& r) {
    return NormalizedRect(t.X(r.left), t.Y(r.top), t.X(r.right), t.Y(r.bottom));
}

}  // namespace
}  // namespace win16::gdi

using namespace win16::gdi;

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int cb) {
    if (cb < 0) return FALSE;
    return ExtTextOut(hdc, x, y, 0, nullptr, text, static_cast<UINT>(cb), nullptr);
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT cb, const int* dx) {
    TextContext c;
    if (!MakeTextContext(hdc, c) || (cb > 0 && !text)) return FALSE;
    if (cb > 0x7FFF) return FALSE;
    const TextLine line = LayOutLine(*c.font, std::string_view(text ? text : "", cb), dx);
    const POINT at = PlaceText(*c.dc, c.font->Metrics(), x, y, line.width);

    TextPlacement place;
    place.x = c.target.X(at.x);
    place.top = c.target.Y(at.y);
    if (rect && (options & ETO_OPAQUE)) {
        DrawTarget t = c.target;
        FillArea(t, ToSurface(t, *rect), SolidPattern(BackPixel(c)), 0xF0);
    }
    if (rect && (options & ETO_CLIPPED)) place.clip = ToSurface(c.target, *rect);
    place.opaque_cell = c.dc->state.bk_mode == OPAQUE && !(rect && (options & ETO_OPAQUE));
    RenderLine(c.target, *c.font, line, place, TextPixel(c), BackPixel(c));
    return TRUE;
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int cb, LPSIZE size) {
    TextContext c;
    if (!MakeTextContext(hdc, c) || !size || cb < 0 || (cb > 0 && !text)) return FALSE;
    const TextLine line = LayOutLine(*c.font, std::string_view(text ? text : "", static_cast<size_t>(cb)));
    size->cx = line.width;
    size->cy = c.font->Metrics().tmHeight;
    return TRUE;
}

DWORD GetTextExtent(HDC hdc, LPCSTR text, int cb) {
    SIZE size;
    if (!GetTextExtentPoint(hdc, text, cb, &size)) return 0;
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC tm) {
    TextContext c;
    if (!MakeTextContext(hdc, c) || !tm) return FALSE;
    *tm = c.font->Metrics();
    return TRUE;
}

int GetTextFace(HDC hdc, int cb, LPSTR face) {
    DcObject* dc = FindDC(hdc);
    if (!dc || !face || cb <= 0) return 0;
    const FontObject* f = Objects().Find<FontObject>(dc->state.font);
    if (!f) return 0;
    const size_t n = std::min<size_t>(strnlen(f->log.lfFaceName, LF_FACESIZE), static_cast<size_t>(cb - 1));
    std::memcpy(face, f->log.lfFaceName, n);
    face[n] = '\0';
    return static_cast<int>(n);
}
