// How scroll bars look: arrow buttons and a thumb like small grey buttons
// in black frames, the shaft in the WM_CTLCOLOR brush.
#include <algorithm>

#include "gdi/rect_ops.h"
#include "user/controls/control_colour.h"
#include "user/controls/control_draw.h"
#include "user/controls/control_scrollbar.h"

namespace win16::user {
namespace {

// Draws a scroll bar from the geometry worked out for its state: shaft, then arrows, then thumb,
// each later part covering the edges of the earlier. Rectangles are given as stretches along the
// bar, and one helper turns them for either direction, so the drawing code is shared.
RECT Span(const ScrollGeometry& g, int from, int to) {
    return g.vertical ? RECT{0, from, g.breadth, to} : RECT{from, 0, to, g.breadth};
}

// A part looks pressed only while the mouse is over it; sliding off releases its look but not the
// hold.
bool Held(const ScrollState& state, ScrollPart part) { return state.held == part && state.held_inside; }

}  // namespace

void PaintScrollBar(HWND hwnd, HDC hdc, const ScrollState& state) {
    const ScrollGeometry g = GeometryOf(hwnd, state);
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    const RECT shaft = Span(g, g.ShaftStart(), g.ShaftEnd());
    if (!gdi::IsEmptyRect(shaft)) {
        FillRect(hdc, &shaft, ParentColour(hwnd, hdc, CTLCOLOR_SCROLLBAR));
        // The frame reaches one pixel past each end of the shaft, where the arrow buttons drawn
        // next cover its end lines.
        FrameColour(hdc, Inflated(shaft, g.vertical ? 0 : 1, g.vertical ? 1 : 0), GetSysColor(COLOR_WINDOWFRAME));
    }
    const RECT up = Span(g, 0, g.arrow);
    const RECT down = Span(g, g.length - g.arrow, g.length);
    DrawKnob(hdc, up, Held(state, ScrollPart::kLineUp));
    DrawKnob(hdc, down, Held(state, ScrollPart::kLineDown));
    DrawArrowGlyph(hdc, up, g.vertical ? Pointing::kUp : Pointing::kLeft, Held(state, ScrollPart::kLineUp), enabled);
    DrawArrowGlyph(hdc, down, g.vertical ? Pointing::kDown : Pointing::kRight, Held(state, ScrollPart::kLineDown), enabled);
    // A disabled bar keeps its arrows but shows no thumb.
    if (!g.thumb_start || !enabled) return;
    const RECT thumb = Span(g, *g.thumb_start, *g.thumb_start + g.thumb_length);
    DrawKnob(hdc, thumb, false);
    if (state.focused) {
        RECT focus = Inflated(thumb, -3, -3);
        DrawFocusRect(hdc, &focus);
    }
}

}  // namespace win16::user
