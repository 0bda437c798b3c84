// Drawing the system's own windows (the pop-up menu, the message box) in
// the look of Windows 3.1, through GDI into a surface of their own.
#pragma once

#include <map>
#include <string_view>

#include "gdi/surface.h"
#include "win16/gdi.h"

namespace win16::x11 {

struct ButtonLook {
    bool pressed = false;
    bool is_default = false;  // the thick black border
    bool focused = false;     // the dotted rectangle around the text
};

// A DC on a whole surface, with the system font selected and brushes made
// on demand; everything is freed when it goes.
class Painter {
public:
    explicit Painter(gdi::Surface& surface);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    HDC Dc() const { return hdc_; }
    void Fill(const RECT& r, COLORREF color);
    void HLine(int left, int right, int y, COLORREF color);
    void VLine(int x, int top, int bottom, COLORREF color);
    void Frame(const RECT& r, COLORREF color);
    // Code page 932 text in the system font, with DrawText's format.
    void Text(RECT r, std::string_view text, UINT format, COLORREF color);

    void PushButton(const RECT& r, std::string_view label, ButtonLook look);
    // The caption bar of an active window: its system-menu box at the left
    // and the title centred on the caption colour.
    void Caption(const RECT& r, std::string_view title);

private:
    HBRUSH Brush(COLORREF color);

    HDC hdc_;
    HGDIOBJ old_font_;
    std::map<COLORREF, HBRUSH> brushes_;
};

}  // namespace win16::x11
