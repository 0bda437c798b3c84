// The non-client area of a top-level window as Windows 3.1 drew it: the
// border, the dialog frame or the thick sizing frame, and the caption bar
// with its system-menu box, its minimize and maximize boxes and the title.
// DefWindowProc draws it on WM_NCPAINT and WM_NCACTIVATE.
#pragma once

#include <string_view>

#include "win16/gdi.h"

namespace win16::user {

struct FrameLook {
    SIZE size{};  // the whole window
    DWORD style = 0;
    DWORD ex_style = 0;
    bool active = false;
    bool maximized = false;
    std::string_view title;  // code page 932
};

// Draws the frame and the caption on a DC whose origin is the window's top
// left corner; the client area is left alone.
void DrawFrame(HDC hdc, const FrameLook& look);

// Draws the window's non-client area now, as active or inactive.
void PaintNonClient(HWND hwnd, bool active);

}  // namespace win16::user
