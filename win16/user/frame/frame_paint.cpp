/*
 * Paints a window's frame from the outside in: the border, then the caption inside it, then the
 * boxes and the title on the caption. PaintNonClient gathers a window's state into a FrameLook and
 * opens the window DC; DrawFrame works from that look and the DC alone. The width found by
 * FrameWidth is passed down, so that the caption starts where the border ends.
 */
#include "user/frame/frame_paint.h"

#include "user/windows/context.h"
#include "user/frame/metrics.h"
#include "win16/user.h"

namespace win16::user {
namespace {

void Fill(HDC hdc, const RECT& r, COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
}

void Outline(HDC hdc, const RECT& r, COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(hdc, &r, brush);
    DeleteObject(brush);
}

RECT Inset(const RECT& r, int by) { return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by}; }

// The order of the tests is the precedence, and it must stay that of InsetsFor in metrics.cpp, or
// the painted border and the client area no longer meet. WS_CAPTION is WS_BORDER and WS_DLGFRAME
// together, so the comparison holds for a dialog frame without the border bit.
int FrameWidth(const FrameLook& look) {
    if (look.style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
    if ((look.ex_style & WS_EX_DLGMODALFRAME) || (look.style & WS_CAPTION) == WS_DLGFRAME) return GetSystemMetrics(SM_CXDLGFRAME);
    return (look.style & WS_BORDER) ? GetSystemMetrics(SM_CXBORDER) : 0;
}

// Black outside and inside; between, the border colour of a sizing frame
// or the caption colour of a dialog frame.
void DrawBorder(HDC hdc, const FrameLook& look, int width) {
    const COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
    const RECT all{0, 0, look.size.cx, look.size.cy};
    Outline(hdc, all, black);
    if (width <= 1) return;
    const bool sizing = (look.style & WS_THICKFRAME) != 0;
    const int band = sizing ? (look.active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                            : (look.active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    // With a width of 4, rings 1 and 2 take the band colour and ring 3 closes the frame in black.
    for (int i = 1; i < width - 1; ++i) Outline(hdc, Inset(all, i), GetSysColor(band));
    Outline(hdc, Inset(all, width - 1), black);
}

// A grey box with the bar that stands for the menu.
void DrawSystemMenuBox(HDC hdc, const RECT& box) {
    Fill(hdc, box, GetSysColor(COLOR_BTNFACE));
    // In a box 18 high from row 0 the bar covers rows 8 to 10; the outline leaves its middle row
    // in the highlight colour.
    const int bar_top = box.top + (box.bottom - box.top) / 2 - 1;
    const RECT bar{box.left + 3, bar_top, box.right - 3, bar_top + 3};
    Fill(hdc, bar, GetSysColor(COLOR_BTNHIGHLIGHT));
    Outline(hdc, bar, GetSysColor(COLOR_WINDOWFRAME));
}

// A raised grey box with a black triangle pointing up or down (both for
// the restore box of a maximized window).
void DrawSizeBox(HDC hdc, const RECT& box, bool up, bool down) {
    Fill(hdc, box, GetSysColor(COLOR_BTNFACE));
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    Fill(hdc, RECT{box.left, box.top, box.right - 1, box.top + 1}, light);
    Fill(hdc, RECT{box.left, box.top, box.left + 1, box.bottom - 1}, light);
    // The light edges stop one pixel short, so the top right and bottom left corners belong to the
    // shadow.
    Fill(hdc, RECT{box.left, box.bottom - 1, box.right, box.bottom}, shadow);
    Fill(hdc, RECT{box.right - 1, box.top, box.right, box.bottom}, shadow);
    const COLORREF black = GetSysColor(COLOR_BTNTEXT);
    const int cx = (box.left + box.right) / 2;
    const int rows = 4;
    const int middle = (box.top + box.bottom) / 2;
    for (int i = 0; i < rows; ++i) {
        if (up) {
            // Row i is 2i + 1 pixels wide: 1, 3, 5, 7. In a box of rows 0 to 17 the triangle alone
            // covers rows 7 to 10; with its partner it moves up to rows 5 to 8.
            const int y = (down ? middle - 1 : middle + 1) - rows + 1 + i;
            Fill(hdc, RECT{cx - i, y, cx + i + 1, y + 1}, black);
        }
        if (down) {
            // The rows narrow from 7 pixels to 1. In the same box this triangle covers rows 7 to
            // 10 alone and 10 to 13 below the other, which leaves row 9 free between them.
            const int y = (up ? middle + 1 : middle - 2) + i;
            Fill(hdc, RECT{cx - (rows - 1 - i), y, cx + (rows - i), y + 1}, black);
        }
    }
}

// The caption: its own colour with the title in the middle, the boxes at
// its ends parted from it by black lines, and the black line beneath that
// is the client area's top border.
void DrawCaption(HDC hdc, const FrameLook& look, int frame) {
    const COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
    // Two rows of the caption metric are lines, not bar. With a metric of 20 and a frame of 4 the
    // bar covers rows 4 to 21, the line beneath is row 22, and the client area starts at 23, the
    // top inset that InsetsFor gives.
    const int height = GetSystemMetrics(SM_CYCAPTION) - 2;
    const int box = GetSystemMetrics(SM_CXSIZE);
    RECT bar{frame, frame, look.size.cx - frame, frame + height};
    Fill(hdc, RECT{bar.left, bar.bottom, bar.right, bar.bottom + 1}, black);
    Fill(hdc, bar, GetSysColor(look.active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    if (look.style & WS_SYSMENU) {
        DrawSystemMenuBox(hdc, RECT{bar.left, bar.top, bar.left + box, bar.bottom});
        Fill(hdc, RECT{bar.left + box, bar.top, bar.left + box + 1, bar.bottom}, black);
        // From here on the bar shrinks by what is drawn at its ends, so the title is centred in
        // the space left over. The maximize box must be taken off before the minimize box, which
        // then lands to its left.
        bar.left += box + 1;
    }
    if (look.style & WS_MAXIMIZEBOX) {
        DrawSizeBox(hdc, RECT{bar.right - box, bar.top, bar.right, bar.bottom}, true, look.maximized);
        bar.right -= box;
    }
    if (look.style & WS_MINIMIZEBOX) {
        DrawSizeBox(hdc, RECT{bar.right - box, bar.top, bar.right, bar.bottom}, false, true);
        bar.right -= box;
    }
    if (look.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) {
        Fill(hdc, RECT{bar.right - 1, bar.top, bar.right, bar.bottom}, black);
        bar.right -= 1;
    }
    const HGDIOBJ old_font = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    const int old_mode = SetBkMode(hdc, TRANSPARENT);
    const COLORREF old_colour = SetTextColor(hdc, GetSysColor(look.active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    // The title is a view with a length and need not end in a zero; DT_NOPREFIX shows an ampersand
    // as it is.
    DrawText(hdc, look.title.data(), static_cast<int>(look.title.size()), &bar, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(hdc, old_colour);
    SetBkMode(hdc, old_mode);
    SelectObject(hdc, old_font);
}

}  // namespace

void DrawFrame(HDC hdc, const FrameLook& look) {
    const int frame = FrameWidth(look);
    if (frame > 0) DrawBorder(hdc, look, frame);
    // WS_CAPTION is two bits, so both must be set; a plain bit test would give a caption to a
    // window with a mere border.
    if ((look.style & WS_CAPTION) == WS_CAPTION) DrawCaption(hdc, look, frame);
}

void PaintNonClient(HWND hwnd, bool active) {
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr || w->IsChild() || w->Minimized() || !w->Visible()) return;
    FrameLook look;
    look.size = SIZE{w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    look.style = w->style;
    look.ex_style = w->ex_style;
    look.active = active;
    look.maximized = w->Maximized();
    // This is a view of the window's own text, not a copy, so the window and its text must stay as
    // they are until DrawFrame is done.
    look.title = w->text;
    const HDC hdc = GetWindowDC(hwnd);
    if (hdc == 0) return;
    DrawFrame(hdc, look);
    ReleaseDC(hwnd, hdc);
}

}  // namespace win16::user
