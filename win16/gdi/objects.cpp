// Pens, brushes, fonts, regions: creating, selecting, describing and
// deleting them, and the stock objects.
#include <algorithm>
#include <cstring>

#include "gdi/color.h"
#include "gdi/dc.h"
#include "gdi/object_count.h"
#include "gdi/rect_ops.h"

namespace win16::gdi {
namespace {

constexpr int kStockCount = DEFAULT_GUI_FONT + 1;

struct StockObjects {
    std::array<HGDIOBJ, kStockCount> handles{};
    HBITMAP default_bitmap = 0;
    bool made = false;
};

StockObjects& Stock() {
    static StockObjects stock;
    return stock;
}

HGDIOBJ InsertStock(std::unique_ptr<GdiObject> o) { return Objects().Insert(std::move(o), true); }

HBRUSH StockBrush(UINT style, COLORREF c) {
    return InsertStock(std::make_unique<BrushObject>(LOGBRUSH{style, c, 0},
                                                     style == BS_NULL ? BrushKind::Null : BrushKind::Solid));
}

HPEN StockPen(UINT style, COLORREF c) { return InsertStock(std::make_unique<PenObject>(LOGPEN{style, {1, 0}, c})); }

HFONT StockFontOf(int height, BYTE charset, BYTE pitch_family, const char* face) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = charset;
    lf.lfPitchAndFamily = pitch_family;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return InsertStock(std::make_unique<FontObject>(lf));
}

}  // namespace

void EnsureStockObjects() {
    StockObjects& s = Stock();
    if (s.made) return;
    s.made = true;
    auto& h = s.handles;
    h[WHITE_BRUSH] = StockBrush(BS_SOLID, RGB(255, 255, 255));
    h[LTGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(192, 192, 192));
    h[GRAY_BRUSH] = StockBrush(BS_SOLID, RGB(128, 128, 128));
    h[DKGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(64, 64, 64));
    h[BLACK_BRUSH] = StockBrush(BS_SOLID, RGB(0, 0, 0));
    h[NULL_BRUSH] = StockBrush(BS_NULL, 0);
    h[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
    h[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
    h[NULL_PEN] = StockPen(PS_NULL, 0);
    // The system font is a Japanese Gothic with 8 x 16 pixel half-width
    // characters, as on a Japanese VGA screen.
    h[SYSTEM_FONT] = StockFontOf(-16, SHIFTJIS_CHARSET, FIXED_PITCH | FF_MODERN, "System");
    h[SYSTEM_FIXED_FONT] = h[SYSTEM_FONT];
    h[DEVICE_DEFAULT_FONT] = h[SYSTEM_FONT];
    h[OEM_FIXED_FONT] = StockFontOf(-16, OEM_CHARSET, FIXED_PITCH | FF_MODERN, "Terminal");
    h[ANSI_FIXED_FONT] = StockFontOf(13, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier");
    h[ANSI_VAR_FONT] = StockFontOf(13, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    h[DEFAULT_GUI_FONT] = h[ANSI_VAR_FONT];
    s.default_bitmap = InsertStock(std::make_unique<BitmapObject>(1, 1, true));
}

HBITMAP DefaultBitmap() {
    EnsureStockObjects();
    return Stock().default_bitmap;
}

HFONT StockFont(int index) { return GetStockObject(index); }

}  // namespace win16::gdi

using namespace win16::gdi;

HGDIOBJ GetStockObject(int fnObject) {
    EnsureStockObjects();
    if (fnObject < 0 || fnObject >= kStockCount) return 0;
    return Stock().handles[fnObject];
}

BOOL UnrealizeObject(HGDIOBJ hgdiobj) { return Objects().Find(hgdiobj) ? TRUE : FALSE; }

// ---- Pens and brushes ----------------------------------------------------

HPEN CreatePenIndirect(const LOGPEN* lp) {
    if (!lp || lp->lopnStyle > PS_INSIDEFRAME) return 0;
    LOGPEN pen = *lp;
    pen.lopnColor &= 0xFFFFFF;
    return Objects().Insert(std::make_unique<PenObject>(pen));
}

HPEN CreatePen(int style, int width, COLORREF c) {
    const LOGPEN lp{static_cast<UINT>(style), {std::max(width, 0), 0}, c};
    return style < 0 ? 0 : CreatePenIndirect(&lp);
}

HBRUSH CreateSolidBrush(COLORREF c) {
    return Objects().Insert(std::make_unique<BrushObject>(LOGBRUSH{BS_SOLID, c & 0xFFFFFF, 0}, BrushKind::Solid));
}

namespace {

// Whether the hatch of style `style` passes through (x, y) of its cell.
bool HatchAt(int style, int x, int y) {
    switch (style) {
    case HS_HORIZONTAL: return y == 4;
    case HS_VERTICAL: return x == 4;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x == 7 - y;
    case HS_CROSS: return x == 4 || y == 4;
    case HS_DIAGCROSS: return x == y || x == 7 - y;
    default: return false;
    }
}

}  // namespace

HBRUSH CreateHatchBrush(int style, COLORREF c) {
    if (style < HS_HORIZONTAL || style > HS_DIAGCROSS) return 0;
    auto b = std::make_unique<BrushObject>(LOGBRUSH{BS_HATCHED, c & 0xFFFFFF, style}, BrushKind::Hatched);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) b->pattern[y * 8 + x] = HatchAt(style, x, y) ? kWhitePixel : kBlackPixel;
    return Objects().Insert(std::move(b));
}

HBRUSH CreatePatternBrush(HBITMAP hbmp) {
    BitmapObject* bmp = Objects().Find<BitmapObject>(hbmp);
    if (!bmp) return 0;
    auto b = std::make_unique<BrushObject>(LOGBRUSH{BS_PATTERN, 0, 0},
                                           bmp->monochrome ? BrushKind::TwoColourPattern : BrushKind::Pattern);
    // A bitmap smaller than 8 x 8 repeats inside the pattern.
    const Surface& px = bmp->pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) b->pattern[y * 8 + x] = px.At(x % px.Width(), y % px.Height());
    return Objects().Insert(std::move(b));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb) return 0;
    switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    case BS_NULL:
        return Objects().Insert(std::make_unique<BrushObject>(LOGBRUSH{BS_NULL, 0, 0}, BrushKind::Null));
    case BS_HATCHED: return CreateHatchBrush(lb->lbHatch, lb->lbColor);
    case BS_PATTERN: return CreatePatternBrush(static_cast<HBITMAP>(lb->lbHatch));
    default: return 0;
    }
}

// ---- Fonts ------------------------------------------------------------------

HFONT CreateFontIndirect(const LOGFONT* lf) {
    if (!lf) return 0;
    LOGFONT copy = *lf;
    copy.lfFaceName[LF_FACESIZE - 1] = '\0';
    return Objects().Insert(std::make_unique<FontObject>(copy));
}

HFONT CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int fnWeight, BYTE fbItalic,
                 BYTE fbUnderline, BYTE fbStrikeOut, BYTE fbCharSet, BYTE fbOutputPrecision, BYTE fbClipPrecision,
                 BYTE fbQuality, BYTE fbPitchAndFamily, LPCSTR lpszFace) {
    LOGFONT lf{nHeight,     nWidth,    nEscapement,       nOrientation,     fnWeight,
               fbItalic,    fbUnderline, fbStrikeOut,     fbCharSet,        fbOutputPrecision,
               fbClipPrecision, fbQuality, fbPitchAndFamily, {}};
    if (lpszFace) std::strncpy(lf.lfFaceName, lpszFace, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

// ---- Regions ----------------------------------------------------------------

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return Objects().Insert(std::make_unique<RegionObject>(NormalizedRect(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* r) { return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : 0; }

void SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom) {
    if (RegionObject* r = Objects().Find<RegionObject>(hrgn)) r->rect = NormalizedRect(left, top, right, bottom);
}

// ---- Selecting, describing, deleting ----------------------------------------

namespace {

template <class T>
HGDIOBJ Swap(DcObject& dc, HGDIOBJ DcState::*slot, HGDIOBJ incoming, T& object) {
    const HGDIOBJ old = dc.state.*slot;
    if (old == incoming) return old;
    ++object.selections;
    if (GdiObject* o = Objects().Find(old)) --o->selections;
    dc.state.*slot = incoming;
    return old;
}

HGDIOBJ SelectBitmap(HDC hdc, DcObject& dc, HBITMAP hbmp, BitmapObject& bmp) {
    if (!dc.IsMemory()) return 0;
    // The stock 1 x 1 bitmap stands in every DC that holds no other.
    const bool shared = Objects().IsStock(hbmp);
    if (!shared && bmp.selected_in && bmp.selected_in != hdc) return 0;
    const HBITMAP old = dc.state.bitmap;
    if (old == hbmp) return old;
    ++bmp.selections;
    bmp.selected_in = hdc;
    if (BitmapObject* o = Objects().Find<BitmapObject>(old)) {
        if (--o->selections <= 0) o->selected_in = 0;
    }
    dc.state.bitmap = hbmp;
    return old;
}

template <class T>
int CopyOut(const T& value, int cb, void* out) {
    if (!out) return sizeof(T);
    const int n = std::min<int>(cb, sizeof(T));
    if (n <= 0) return 0;
    std::memcpy(out, &value, static_cast<size_t>(n));
    return n;
}

}  // namespace

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
    DcObject* dc = FindDC(hdc);
    GdiObject* o = Objects().Find(h);
    if (!dc || !o) return 0;
    switch (o->kind) {
    case ObjectKind::Pen: return Swap(*dc, &DcState::pen, h, *o);
    case ObjectKind::Brush: return Swap(*dc, &DcState::brush, h, *o);
    case ObjectKind::Font: return Swap(*dc, &DcState::font, h, *o);
    case ObjectKind::Bitmap: return SelectBitmap(hdc, *dc, h, static_cast<BitmapObject&>(*o));
    case ObjectKind::Region: return static_cast<HGDIOBJ>(SelectClipRgn(hdc, h));
    default: return 0;
    }
}

BOOL DeleteObject(HGDIOBJ h) {
    ObjectTable& table = Objects();
    if (table.IsStock(h)) return TRUE;
    GdiObject* o = table.Find(h);
    if (!o || o->selections > 0) return FALSE;
    switch (o->kind) {
    case ObjectKind::Pen:
    case ObjectKind::Brush:
    case ObjectKind::Font:
    case ObjectKind::Bitmap:
    case ObjectKind::Region: return table.Erase(h);
    default: return FALSE;  // DCs, icons and cursors have their own ends
    }
}

int GetObject(HGDIOBJ h, int cb, void* out) {
    GdiObject* o = Objects().Find(h);
    if (!o) return 0;
    switch (o->kind) {
    case ObjectKind::Pen: return CopyOut(static_cast<PenObject*>(o)->log, cb, out);
    case ObjectKind::Brush: return CopyOut(static_cast<BrushObject*>(o)->log, cb, out);
    case ObjectKind::Font: return CopyOut(static_cast<FontObject*>(o)->log, cb, out);
    case ObjectKind::Bitmap: {
        const auto* b = static_cast<BitmapObject*>(o);
        BITMAP bm{};
        bm.bmWidth = b->pixels.Width();
        bm.bmHeight = b->pixels.Height();
        bm.bmPlanes = 1;
        bm.bmBitsPixel = b->monochrome ? 1 : 32;
        bm.bmWidthBytes = ((bm.bmWidth * bm.bmBitsPixel + 15) / 16) * 2;
        return CopyOut(bm, cb, out);
    }
    default: return 0;
    }
}
