// Conversions between COLORREF (0x00BBGGRR) and surface pixels (0x00RRGGBB).
#pragma once

#include <cstdint>

#include "win16/gdi.h"

namespace win16::gdi {

constexpr uint32_t kBlackPixel = 0x000000;
constexpr uint32_t kWhitePixel = 0xFFFFFF;

constexpr uint32_t PixelFromColor(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

constexpr COLORREF ColorFromPixel(uint32_t p) {
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

// The nearer of black and white, by brightness: what a colour becomes on
// a monochrome bitmap when it is drawn there as a pen, brush or text.
constexpr uint32_t NearestMonoPixel(uint32_t p) {
    const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return (r * 30 + g * 59 + b * 11) >= 128 * 100 ? kWhitePixel : kBlackPixel;
}

}  // namespace win16::gdi
