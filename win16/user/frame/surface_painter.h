// Drawing straight into a window's surface through GDI, for the system's
// own windows that paint themselves whole (the pop-up menu).
#pragma once

#include <map>
#include <string_view>

#include "gdi/surface.h"
#include "win16/gdi.h"

namespace win16::user {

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

private:
    HBRUSH Brush(COLORREF color);

    HDC hdc_;
    HGDIOBJ old_font_;
    std::map<COLORREF, HBRUSH> brushes_;
};

}  // namespace win16::user
