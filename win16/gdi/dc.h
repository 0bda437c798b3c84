// Device context state, and how a DC turns logical coordinates into
// surface pixels.
#pragma once

#include <optional>
#include <vector>

#include "gdi/objects.h"
#include "gdi/rect_ops.h"
#include "gdi/surface.h"

namespace win16::gdi {

// Everything SaveDC keeps.
struct DcState {
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    HBITMAP bitmap = 0;  // memory DCs only
    COLORREF text_color = RGB(0, 0, 0);
    COLORREF bk_color = RGB(255, 255, 255);
    int bk_mode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretch_mode = BLACKONWHITE;
    UINT text_align = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    POINT brush_org{};     // surface pixels
    POINT position{};      // logical
    POINT viewport_org{};  // device
    POINT window_org{};    // logical
    std::optional<RECT> clip;  // set by the program; device coordinates
};

struct DcObject final : GdiObject {
    static constexpr bool Is(ObjectKind k) { return k == ObjectKind::MemoryDC || k == ObjectKind::SurfaceDC; }
    explicit DcObject(ObjectKind k) : GdiObject(k) {}
    ~DcObject() override;
    // Undoes what the DC holds (its selections, its surface) and leaves it
    // as new, for another DC to be made of it.
    void Clear();

    bool IsMemory() const { return kind == ObjectKind::MemoryDC; }

    DcState state;
    std::vector<DcState> saved;
    // Surface DCs: where they draw (nullptr once detached), where logical
    // (0, 0) lies, and the clip the window system gave.
    Surface* surface = nullptr;
    POINT origin{};
    RECT base_clip{};
    HWND window = 0;
};

// Where and how drawing through a DC lands, in surface pixels.
struct DrawTarget {
    Surface* surface = nullptr;
    bool mono = false;
    RECT clip{};     // never outside the surface
    POINT offset{};  // added to logical coordinates

    bool Drawable() const { return surface && clip.right > clip.left && clip.bottom > clip.top; }
    int X(int logical_x) const { return ClampCoordinate(int64_t{logical_x} + offset.x); }
    int Y(int logical_y) const { return ClampCoordinate(int64_t{logical_y} + offset.y); }
};

DcObject* FindDC(HDC hdc);
DrawTarget TargetOf(const DcObject& dc);
// Device coordinates (relative to the DC's origin) of logical ones.
POINT LogicalToDevice(const DcState& s, int x, int y);

// A colour as the target stores it.
uint32_t TargetPixel(const DrawTarget& t, COLORREF c);

// Takes and drops the references of a state's selected objects.
void RetainState(const DcState& s, HDC owner);
void ReleaseState(const DcState& s);

// Makes the stock objects on first use.
void EnsureStockObjects();
HBITMAP DefaultBitmap();
HFONT StockFont(int index);

// Packs a point as Windows 3.1 returns it from MoveTo and the Set*Org
// functions.
inline DWORD PackPoint(POINT p) { return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y))); }

}  // namespace win16::gdi
