// Rectangle arithmetic for the drawing code (right and bottom exclusive).
#pragma once

#include <algorithm>
#include <cstdint>

#include "win16/types.h"

namespace win16::gdi {

// Coordinates beyond any surface are held to this, so that the arithmetic
// on a program's wildest values cannot overflow.
constexpr int kCoordinateLimit = 1 << 28;
constexpr int ClampCoordinate(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, -kCoordinateLimit, kCoordinateLimit));
}

constexpr bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

constexpr RECT IntersectRects(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (IsEmptyRect(r)) return RECT{0, 0, 0, 0};
    return r;
}

constexpr RECT UnionRects(const RECT& a, const RECT& b) {
    if (IsEmptyRect(a)) return b;
    if (IsEmptyRect(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

constexpr RECT OffsetRectBy(const RECT& r, int dx, int dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Swaps the edges of a rectangle given the wrong way round.
constexpr RECT NormalizedRect(int left, int top, int right, int bottom) {
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

constexpr bool RectContains(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace win16::gdi
