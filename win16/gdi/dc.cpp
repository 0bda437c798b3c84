// Creating and ending DCs, their attributes, origins and clipping.
#include "gdi/dc.h"

#include "gdi/color.h"
#include "gdi/display.h"
#include "gdi/rect_ops.h"
#include "gdi/surface_dc.h"

namespace win16::gdi {
namespace {

template <class T>
T* Selected(HGDIOBJ h) {
    return Objects().Find<T>(h);
}

void Retain(HGDIOBJ h) {
    if (GdiObject* o = Objects().Find(h)) ++o->selections;
}

void Release(HGDIOBJ h) {
    if (GdiObject* o = Objects().Find(h)) --o->selections;
}

DcState DefaultState(bool memory) {
    EnsureStockObjects();
    DcState s;
    s.pen = GetStockObject(BLACK_PEN);
    s.brush = GetStockObject(WHITE_BRUSH);
    s.font = GetStockObject(SYSTEM_FONT);
    if (memory) s.bitmap = DefaultBitmap();
    return s;
}

// The DC takes its references before it is filed, so that its destructor
// undoes them whether or not a handle was left for it.
HDC InsertDC(std::unique_ptr<DcObject> dc) {
    RetainState(dc->state, 0);
    if (dc->surface) dc->surface->NoteDCAttached();
    return Objects().Insert(std::move(dc));
}

}  // namespace

DcObject::~DcObject() { Clear(); }

void DcObject::Clear() {
    ReleaseState(state);
    for (const DcState& s : saved) ReleaseState(s);
    if (surface) surface->NoteDCDetached();
    state = DcState{};
    saved.clear();
    surface = nullptr;
    origin = POINT{};
    base_clip = RECT{};
    window = 0;
}

void RetainState(const DcState& s, HDC owner) {
    Retain(s.pen);
    Retain(s.brush);
    Retain(s.font);
    if (BitmapObject* b = Selected<BitmapObject>(s.bitmap)) {
        ++b->selections;
        b->selected_in = owner;
    }
}

void ReleaseState(const DcState& s) {
    Release(s.pen);
    Release(s.brush);
    Release(s.font);
    if (BitmapObject* b = Selected<BitmapObject>(s.bitmap)) {
        if (--b->selections <= 0) b->selected_in = 0;
    }
}

DcObject* FindDC(HDC hdc) { return Objects().Find<DcObject>(hdc); }

POINT LogicalToDevice(const DcState& s, int x, int y) {
    return POINT{x - s.window_org.x + s.viewport_org.x, y - s.window_org.y + s.viewport_org.y};
}

DrawTarget TargetOf(const DcObject& dc) {
    DrawTarget t;
    POINT base{};
    RECT clip;
    if (dc.IsMemory()) {
        BitmapObject* bmp = Selected<BitmapObject>(dc.state.bitmap);
        if (!bmp) return t;
        t.surface = &bmp->pixels;
        t.mono = bmp->monochrome;
        clip = t.surface->Bounds();
    } else {
        if (!dc.surface) return t;
        t.surface = dc.surface;
        base = dc.origin;
        clip = IntersectRects(dc.base_clip, t.surface->Bounds());
    }
    if (dc.state.clip) clip = IntersectRects(clip, OffsetRectBy(*dc.state.clip, base.x, base.y));
    t.clip = clip;
    const POINT device = LogicalToDevice(dc.state, 0, 0);
    t.offset = POINT{base.x + device.x, base.y + device.y};
    return t;
}

uint32_t TargetPixel(const DrawTarget& t, COLORREF c) {
    const uint32_t p = PixelFromColor(c);
    return t.mono ? NearestMonoPixel(p) : p;
}

// ---- Surface DCs ----------------------------------------------------------

// A window DC is got and released at every face update: the object of the
// last one released is kept for the next, so an idle clock allocates nothing.
namespace {

std::unique_ptr<DcObject>& SpareSurfaceDC() {
    // Made after the object table, so that it goes before the table at exit.
    static std::unique_ptr<DcObject> spare = (Objects(), nullptr);
    return spare;
}

}  // namespace

HDC CreateSurfaceDC(Surface& surface, POINT origin, RECT clip) {
    std::unique_ptr<DcObject> dc = std::move(SpareSurfaceDC());
    if (!dc) dc = std::make_unique<DcObject>(ObjectKind::SurfaceDC);
    dc->state = DefaultState(false);
    dc->surface = &surface;
    dc->origin = origin;
    dc->base_clip = clip;
    return InsertDC(std::move(dc));
}

BOOL ReleaseSurfaceDC(HDC hdc) {
    DcObject* dc = FindDC(hdc);
    if (!dc || dc->IsMemory()) return FALSE;
    std::unique_ptr<GdiObject> ended = Objects().Take(hdc);
    if (!ended) return FALSE;
    dc->Clear();
    if (!SpareSurfaceDC()) SpareSurfaceDC().reset(static_cast<DcObject*>(ended.release()));
    return TRUE;
}

BOOL SetSurfaceDCGeometry(HDC hdc, POINT origin, RECT clip) {
    DcObject* dc = FindDC(hdc);
    if (!dc || dc->IsMemory()) return FALSE;
    dc->origin = origin;
    dc->base_clip = clip;
    return TRUE;
}

Surface* SurfaceOfDC(HDC hdc) {
    DcObject* dc = FindDC(hdc);
    return dc ? TargetOf(*dc).surface : nullptr;
}

bool IsSurfaceDC(HDC hdc) {
    DcObject* dc = FindDC(hdc);
    return dc && !dc->IsMemory();
}

void SetDCWindow(HDC hdc, HWND hwnd) {
    if (DcObject* dc = FindDC(hdc)) dc->window = hwnd;
}

HWND DCWindow(HDC hdc) {
    DcObject* dc = FindDC(hdc);
    return dc ? dc->window : 0;
}

void DetachSurfaceDCs(const Surface& surface) {
    Objects().ForEach([&](HGDIOBJ, GdiObject& o) {
        if (o.kind != ObjectKind::SurfaceDC) return;
        auto& dc = static_cast<DcObject&>(o);
        if (dc.surface != &surface) return;
        dc.surface->NoteDCDetached();
        dc.surface = nullptr;
    });
}

}  // namespace win16::gdi

using namespace win16::gdi;

// ---- Memory DCs and saved states ------------------------------------------

HDC CreateCompatibleDC(HDC hdc) {
    if (hdc && !FindDC(hdc)) return 0;
    auto dc = std::make_unique<DcObject>(ObjectKind::MemoryDC);
    dc->state = DefaultState(true);
    return InsertDC(std::move(dc));
}

BOOL DeleteDC(HDC hdc) {
    DcObject* dc = FindDC(hdc);
    if (!dc || !dc->IsMemory()) return FALSE;
    return Objects().Erase(hdc);
}

int SaveDC(HDC hdc) {
    DcObject* dc = FindDC(hdc);
    if (!dc) return 0;
    dc->saved.push_back(dc->state);
    RetainState(dc->state, hdc);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int nSavedDC) {
    DcObject* dc = FindDC(hdc);
    if (!dc) return FALSE;
    const int levels = static_cast<int>(dc->saved.size());
    const int level = nSavedDC < 0 ? levels + 1 + nSavedDC : nSavedDC;
    if (level < 1 || level > levels) return FALSE;
    ReleaseState(dc->state);
    dc->state = dc->saved[level - 1];
    for (int i = level; i < levels; ++i) ReleaseState(dc->saved[i]);
    dc->saved.resize(level - 1);
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int iCapability) {
    if (hdc && !FindDC(hdc)) return 0;
    const SIZE screen = DisplaySize();
    switch (iCapability) {
    case DRIVERVERSION: return 0x030A;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZSIZE: return screen.cx * 254 / 960;
    case VERTSIZE: return screen.cy * 254 / 960;
    case HORZRES: return screen.cx;
    case VERTRES: return screen.cy;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;
    case NUMFONTS: return 0;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT | RC_STRETCHBLT;
    case ASPECTX:
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    default: return 0;
    }
}
