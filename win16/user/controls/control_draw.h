// Drawing helpers shared by the controls.
#pragma once

#include <string>

#include "win16/gdi.h"
#include "win16/user.h"

namespace win16::user {

// Selects an object into a DC for the lifetime of this object.
class Selected {
public:
    Selected(HDC hdc, HGDIOBJ object) : hdc_(hdc), old_(SelectObject(hdc, object)) {}
    ~Selected() {
        if (old_ != 0) SelectObject(hdc_, old_);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC hdc_;
    HGDIOBJ old_;
};

// A solid pen or brush of one colour, deleted with this object.
class SolidPen {
public:
    explicit SolidPen(COLORREF colour) : pen_(CreatePen(PS_SOLID, 1, colour)) {}
    ~SolidPen() { DeleteObject(pen_); }
    SolidPen(const SolidPen&) = delete;
    SolidPen& operator=(const SolidPen&) = delete;
    HPEN Get() const { return pen_; }

private:
    HPEN pen_;
};

class SolidBrush {
public:
    explicit SolidBrush(COLORREF colour) : brush_(CreateSolidBrush(colour)) {}
    ~SolidBrush() { DeleteObject(brush_); }
    SolidBrush(const SolidBrush&) = delete;
    SolidBrush& operator=(const SolidBrush&) = delete;
    HBRUSH Get() const { return brush_; }

private:
    HBRUSH brush_;
};

void FillColour(HDC hdc, const RECT& rect, COLORREF colour);
void FrameColour(HDC hdc, const RECT& rect, COLORREF colour);
// Lines `width` pixels thick along the top and left (one colour) and the
// bottom and right (the other) inside `rect`.
void DrawBevel(HDC hdc, const RECT& rect, COLORREF top_left, COLORREF bottom_right, int width);

// A little button (a scroll arrow, a thumb): black frame, grey face, white
// highlight and grey shadow; only the shadow, top and left, pressed in.
void DrawKnob(HDC hdc, const RECT& rect, bool pressed);

enum class Pointing { kUp, kDown, kLeft, kRight };
// A solid triangle in the middle of `rect`, its rows one pixel longer at
// each end than the last; moved by a pixel when pressed, grey when disabled.
void DrawArrowGlyph(HDC hdc, const RECT& rect, Pointing pointing, bool pressed, bool enabled);

// The font a control draws with (0: the system font).
HFONT ControlFont(HFONT font);
// The window's text (code page 932).
std::string WindowText(HWND hwnd);

// Paints the window now (a control that changes looks at once, as the
// controls did, even while a long synchronous call follows).
void RedrawNow(HWND hwnd);

RECT ClientRect(HWND hwnd);
RECT Inflated(const RECT& rect, int dx, int dy);

}  // namespace win16::user
