/*
 * Draws the shapes and supplies the small window helpers that the controls build their painting
 * on. Bevels, button faces and arrows are all made of rectangles filled through FillColour, so no
 * pen or brush has to be selected into the DC and restored. DrawKnob lays a frame, a face and a
 * bevel over one another in that order, and DrawArrowGlyph is meant to go on top of it with the
 * same pressed flag.
 */
#include "user/controls/control_draw.h"

#include <algorithm>

#include "user/frame/window_dc.h"

namespace win16::user {

void FillColour(HDC hdc, const RECT& rect, COLORREF colour) { FillSolid(hdc, rect, colour); }

void FrameColour(HDC hdc, const RECT& rect, COLORREF colour) {
    const SolidBrush brush(colour);
    FrameRect(hdc, &rect, brush.Get());
}

void DrawBevel(HDC hdc, const RECT& r, COLORREF top_left, COLORREF bottom_right, int width) {
    for (int i = 0; i < width; ++i) {
        FillColour(hdc, RECT{r.left + i, r.top + i, r.right - i, r.top + i + 1}, top_left);
        FillColour(hdc, RECT{r.left + i, r.top + i, r.left + i + 1, r.bottom - i}, top_left);
        // The bottom and right lines come last, so the top right and bottom left corners take
        // their colour.
        FillColour(hdc, RECT{r.left + i, r.bottom - i - 1, r.right - i, r.bottom - i}, bottom_right);
        FillColour(hdc, RECT{r.right - i - 1, r.top + i, r.right - i, r.bottom - i}, bottom_right);
    }
}

void DrawKnob(HDC hdc, const RECT& r, bool pressed) {
    FrameColour(hdc, r, GetSysColor(COLOR_WINDOWFRAME));
    const RECT face = Inflated(r, -1, -1);
    FillColour(hdc, face, GetSysColor(COLOR_BTNFACE));
    if (pressed) {
        DrawBevel(hdc, face, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE), 1);
        return;
    }
    DrawBevel(hdc, face, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW), 1);
}

void DrawArrowGlyph(HDC hdc, const RECT& r, Pointing pointing, bool pressed, bool enabled) {
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    // A 16 by 16 button gives (16 + 1) / 4 = 4 rows; a tiny one still gets 1.
    const int rows = std::max(1, (std::min(w, h) + 1) / 4);
    const int shift = pressed ? 1 : 0;
    const int cx = r.left + w / 2 + shift;
    const int cy = r.top + h / 2 + shift;
    const COLORREF colour = enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
    for (int i = 0; i < rows; ++i) {
        RECT line{};
        switch (pointing) {
            case Pointing::kUp: line = RECT{cx - i, cy - rows / 2 + i, cx + i + 1, cy - rows / 2 + i + 1}; break;
            // Row 0 is the tip. With 4 rows it lies at cy + 2, and the rows above it are 3, 5 and
            // 7 pixels wide.
            case Pointing::kDown: line = RECT{cx - i, cy + rows / 2 - i, cx + i + 1, cy + rows / 2 - i + 1}; break;
            case Pointing::kLeft: line = RECT{cx - rows / 2 + i, cy - i, cx - rows / 2 + i + 1, cy + i + 1}; break;
            case Pointing::kRight: line = RECT{cx + rows / 2 - i, cy - i, cx + rows / 2 - i + 1, cy + i + 1}; break;
        }
        FillColour(hdc, line, colour);
    }
}

HFONT ControlFont(HFONT font) { return font != 0 ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }

std::string WindowText(HWND hwnd) {
    // One byte more for the terminator GetWindowText writes; the resize to the copied length drops
    // it again.
    std::string text(static_cast<size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

void RedrawNow(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
}

RECT ClientRect(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return r;
}

RECT Inflated(const RECT& r, int dx, int dy) { return RECT{r.left - dx, r.top - dy, r.right + dx, r.bottom + dy}; }

}  // namespace win16::user
