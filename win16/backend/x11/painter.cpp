#include "backend/x11/painter.h"

#include <algorithm>

#include "gdi/surface_dc.h"
#include "user/text_layout.h"
#include "win16/user.h"

namespace win16::x11 {

using user::SystemLineHeight;
using user::SystemTextWidth;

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

HBRUSH Painter::Brush(COLORREF color) {
    auto it = brushes_.find(color);
    if (it == brushes_.end()) it = brushes_.emplace(color, CreateSolidBrush(color)).first;
    return it->second;
}

void Painter::Fill(const RECT& r, COLORREF color) { FillRect(hdc_, &r, Brush(color)); }

void Painter::HLine(int left, int right, int y, COLORREF color) { Fill(RECT{left, y, right, y + 1}, color); }

void Painter::VLine(int x, int top, int bottom, COLORREF color) { Fill(RECT{x, top, x + 1, bottom}, color); }

void Painter::Frame(const RECT& r, COLORREF color) { FrameRect(hdc_, &r, Brush(color)); }

void Painter::Text(RECT r, std::string_view text, UINT format, COLORREF color) {
    SetTextColor(hdc_, color);
    DrawText(hdc_, text.data(), static_cast<int>(text.size()), &r, format);
}

// Black outline with its corners left out, a two-pixel bevel (white above
// and left, grey below and right; flat grey when pressed), the label in
// the middle and moved down and right while pressed.
void Painter::PushButton(const RECT& r, std::string_view label, ButtonLook look) {
    const COLORREF black = GetSysColor(COLOR_WINDOWFRAME), face = GetSysColor(COLOR_BTNFACE);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    HLine(r.left + 1, r.right - 1, r.top, black);
    HLine(r.left + 1, r.right - 1, r.bottom - 1, black);
    VLine(r.left, r.top + 1, r.bottom - 1, black);
    VLine(r.right - 1, r.top + 1, r.bottom - 1, black);
    RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (look.is_default) {
        Frame(inner, black);
        inner = RECT{inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1};
    }
    Fill(inner, face);
    if (look.pressed) {
        HLine(inner.left, inner.right, inner.top, shadow);
        VLine(inner.left, inner.top, inner.bottom, shadow);
    } else {
        for (int i = 0; i < 2; ++i) {
            HLine(inner.left, inner.right - 1 - i, inner.top + i, light);
            VLine(inner.left + i, inner.top, inner.bottom - 1 - i, light);
            HLine(inner.left + 1 + i, inner.right, inner.bottom - 1 - i, shadow);
            VLine(inner.right - 1 - i, inner.top + 1 + i, inner.bottom, shadow);
        }
    }
    const int shift = look.pressed ? 2 : 0;
    RECT text_rect{inner.left + shift, inner.top + shift, inner.right + shift, inner.bottom + shift};
    Text(text_rect, label, DT_CENTER | DT_VCENTER | DT_SINGLELINE, GetSysColor(COLOR_BTNTEXT));
    if (look.focused) {
        const int width = SystemTextWidth(label);
        const int height = SystemLineHeight();
        const int cx = (text_rect.left + text_rect.right) / 2, cy = (text_rect.top + text_rect.bottom) / 2;
        RECT focus{cx - width / 2 - 2, cy - height / 2 - 1, cx - width / 2 + width + 2, cy - height / 2 + height + 1};
        focus = RECT{std::max(focus.left, inner.left + 2), std::max(focus.top, inner.top + 2),
                     std::min(focus.right, inner.right - 2), std::min(focus.bottom, inner.bottom - 2)};
        DrawFocusRect(hdc_, &focus);
    }
}

void Painter::Caption(const RECT& r, std::string_view title) {
    const int box = r.bottom - r.top;
    const COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
    Fill(r, GetSysColor(COLOR_ACTIVECAPTION));
    // The system-menu box: grey, with the bar that stands for the menu.
    const RECT menu_box{r.left, r.top, r.left + box, r.bottom};
    Fill(menu_box, GetSysColor(COLOR_BTNFACE));
    VLine(menu_box.right, r.top, r.bottom, black);
    const int bar_top = r.top + box / 2 - 1;
    const RECT bar{menu_box.left + 3, bar_top, menu_box.right - 3, bar_top + 3};
    Fill(bar, GetSysColor(COLOR_BTNHIGHLIGHT));
    Frame(bar, black);
    const RECT text_area{menu_box.right + 1, r.top, r.right, r.bottom};
    Text(text_area, title, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, GetSysColor(COLOR_CAPTIONTEXT));
}

}  // namespace win16::x11
