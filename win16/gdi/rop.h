// Raster operations: how a pattern (P), a source (S) and the destination
// (D) combine. A ternary operation's index byte is its truth table, bit
// (P << 2 | S << 1 | D) giving the result for those inputs, applied to
// every bit of a pixel.
#pragma once

#include <cstdint>

#include "win16/gdi.h"

namespace win16::gdi {

constexpr uint8_t RopIndex(DWORD rop) { return static_cast<uint8_t>((rop >> 16) & 0xFF); }
constexpr bool RopUsesSource(uint8_t r) { return ((r >> 2) & 0x33) != (r & 0x33); }
constexpr bool RopUsesPattern(uint8_t r) { return ((r >> 4) & 0x0F) != (r & 0x0F); }

// A binary operation (R2_*) as the ternary one that ignores the source.
constexpr uint8_t RopFromRop2(int rop2) {
    const unsigned table = static_cast<unsigned>(rop2 - 1) & 0xF;  // bit (P << 1 | D)
    uint8_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        const unsigned p = (i >> 2) & 1, d = i & 1;
        if ((table >> (p * 2 + d)) & 1) r |= static_cast<uint8_t>(1u << i);
    }
    return r;
}

// One row: dst[i] = op(pattern[(phase + i) & 7], src[i], dst[i]).
using RopRow = void (*)(uint32_t* dst, const uint32_t* src, const uint32_t* pattern, int phase, int count);
RopRow RopRowFor(uint8_t rop);

// One pixel, for the pens.
uint32_t ApplyRop(uint8_t rop, uint32_t p, uint32_t s, uint32_t d);

}  // namespace win16::gdi
