// The SCROLLBAR class: horizontal and vertical scroll bars, and the small
// spin bars (too short for a thumb: just the two arrows).
#pragma once

#include <optional>

#include "win16/user.h"

namespace win16::user {

enum class ScrollPart { kNone, kLineUp, kLineDown, kPageUp, kPageDown, kThumb };

struct ScrollState {
    int min = 0;
    int max = 0;
    int pos = 0;
    ScrollPart held = ScrollPart::kNone;  // what a press of the mouse works on
    bool held_inside = false;  // the mouse is still over that part
    int drag_from = 0;  // thumb drags: where along the bar the press was, and the thumb's start then
    int drag_thumb_start = 0;
    std::optional<int> track_pos;  // the thumb's position while dragged
    bool focused = false;
};

// The parts of a bar along its length, in client pixels.
struct ScrollGeometry {
    bool vertical = false;
    int length = 0;   // along the bar
    int breadth = 0;  // across it
    int arrow = 0;    // each arrow's length
    std::optional<int> thumb_start;  // none: no thumb (no room or an empty range)
    int thumb_length = 0;

    int ShaftStart() const { return arrow; }
    int ShaftEnd() const { return length - arrow; }
};

ScrollGeometry GeometryOf(HWND hwnd, const ScrollState& state);
ScrollPart HitPart(const ScrollGeometry& geometry, POINT p);
// The position a thumb starting at `thumb_start` stands for.
int PositionAt(const ScrollGeometry& geometry, const ScrollState& state, int thumb_start);

void PaintScrollBar(HWND hwnd, HDC hdc, const ScrollState& state);

}  // namespace win16::user
