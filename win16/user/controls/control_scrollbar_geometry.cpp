// Where the arrows, the shaft and the thumb of a scroll bar lie. The arrows
// and the thumb are square; a bar too short for both arrows shares its
// length between them, and one without room for a thumb has none.
#include <algorithm>

#include "user/controls/control_common.h"
#include "user/controls/control_draw.h"
#include "user/controls/control_scrollbar.h"

namespace win16::user {

ScrollGeometry GeometryOf(HWND hwnd, const ScrollState& state) {
    const RECT client = ClientRect(hwnd);
    ScrollGeometry g;
    g.vertical = (StyleOf(hwnd) & SBS_VERT) != 0;
    g.length = g.vertical ? client.bottom : client.right;
    g.breadth = g.vertical ? client.right : client.bottom;
    g.arrow = std::min(g.breadth, g.length / 2);
    g.thumb_length = g.breadth;
    const int shaft = g.ShaftEnd() - g.ShaftStart();
    if (state.max > state.min && shaft >= g.thumb_length) {
        const int pos = std::clamp(state.track_pos.value_or(state.pos), state.min, state.max);
        const int travel = shaft - g.thumb_length;
        g.thumb_start = g.ShaftStart() + static_cast<int>(static_cast<long long>(pos - state.min) * travel / (state.max - state.min));
    }
    return g;
}

ScrollPart HitPart(const ScrollGeometry& g, POINT p) {
    const int along = g.vertical ? p.y : p.x;
    const int across = g.vertical ? p.x : p.y;
    if (along < 0 || along >= g.length || across < 0 || across >= g.breadth) return ScrollPart::kNone;
    if (along < g.ShaftStart()) return ScrollPart::kLineUp;
    if (along >= g.ShaftEnd()) return ScrollPart::kLineDown;
    if (!g.thumb_start) return ScrollPart::kNone;
    if (along < *g.thumb_start) return ScrollPart::kPageUp;
    if (along >= *g.thumb_start + g.thumb_length) return ScrollPart::kPageDown;
    return ScrollPart::kThumb;
}

int PositionAt(const ScrollGeometry& g, const ScrollState& state, int thumb_start) {
    const int travel = g.ShaftEnd() - g.ShaftStart() - g.thumb_length;
    if (travel <= 0 || state.max <= state.min) return state.min;
    const int offset = std::clamp(thumb_start - g.ShaftStart(), 0, travel);
    const long long range = state.max - state.min;
    return state.min + static_cast<int>((offset * range + travel / 2) / travel);
}

}  // namespace win16::user
