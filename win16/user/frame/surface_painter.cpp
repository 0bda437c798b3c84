/*
 * Wraps a DC on a surface in a few drawing calls that take plain colours. The constructor selects
 * the system font and transparent text, the shapes go through Fill or FrameRect with cached
 * brushes, and the destructor puts the old font back before it releases the DC.
 */
#include "user/frame/surface_painter.h"

#include <algorithm>

#include "gdi/surface_dc.h"
#include "user/frame/text_layout.h"
#include "win16/user.h"

namespace win16::user {

Painter::Painter(gdi::Surface& surface)
    : hdc_(gdi::CreateSurfaceDC(surface, POINT{0, 0}, surface.Bounds())),
      old_font_(SelectObject(hdc_, GetStockObject(SYSTEM_FONT))) {
    SetBkMode(hdc_, TRANSPARENT);
}

Painter::~Painter() {
    SelectObject(hdc_, old_font_);
    gdi::ReleaseSurfaceDC(hdc_);
    for (const auto& [color, brush] : brushes_) DeleteObject(brush);
}

// The painter owns the brush and reuses it for the same colour until it is destroyed; callers must
// not delete it.
HBRUSH Painter::Brush(COLORREF color) {
    auto it = brushes_.find(color);
    if (it == brushes_.end()) it = brushes_.emplace(color, CreateSolidBrush(color)).first;
    return it->second;
}

void Painter::Fill(const RECT& r, COLORREF color) { FillRect(hdc_, &r, Brush(color)); }

// The right end is exclusive: 0 to 10 covers pixels 0 to 9.
void Painter::HLine(int left, int right, int y, COLORREF color) { Fill(RECT{left, y, right, y + 1}, color); }

void Painter::VLine(int x, int top, int bottom, COLORREF color) { Fill(RECT{x, top, x + 1, bottom}, color); }

void Painter::Frame(const RECT& r, COLORREF color) { FrameRect(hdc_, &r, Brush(color)); }

void Painter::Text(RECT r, std::string_view text, UINT format, COLORREF color) {
    SetTextColor(hdc_, color);
    DrawText(hdc_, text.data(), static_cast<int>(text.size()), &r, format);
}

}  // namespace win16::user
