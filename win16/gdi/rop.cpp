#include "gdi/rop.h"

#include <array>
#include <utility>

namespace win16::gdi {
namespace {

// The truth table spelled out as a sum of its minterms; the compiler folds
// each instance down to a few bitwise operations.
template <unsigned R>
inline uint32_t Combine(uint32_t p, uint32_t s, uint32_t d) {
    uint32_t r = 0;
    if constexpr ((R & 0x01) != 0) r |= ~p & ~s & ~d;
    if constexpr ((R & 0x02) != 0) r |= ~p & ~s & d;
    if constexpr ((R & 0x04) != 0) r |= ~p & s & ~d;
    if constexpr ((R & 0x08) != 0) r |= ~p & s & d;
    if constexpr ((R & 0x10) != 0) r |= p & ~s & ~d;
    if constexpr ((R & 0x20) != 0) r |= p & ~s & d;
    if constexpr ((R & 0x40) != 0) r |= p & s & ~d;
    if constexpr ((R & 0x80) != 0) r |= p & s & d;
    return r & 0xFFFFFF;
}

// The operations programs use most, in their simplest form.
template <unsigned R>
inline uint32_t Op(uint32_t p, uint32_t s, uint32_t d) {
    if constexpr (R == 0xCC) return s;                          // SRCCOPY
    else if constexpr (R == 0x88) return s & d;                 // SRCAND
    else if constexpr (R == 0xEE) return s | d;                 // SRCPAINT
    else if constexpr (R == 0x66) return s ^ d;                 // SRCINVERT
    else if constexpr (R == 0xF0) return p;                     // PATCOPY
    else if constexpr (R == 0x5A) return p ^ d;                 // PATINVERT
    else if constexpr (R == 0x55) return ~d & 0xFFFFFF;         // DSTINVERT
    else if constexpr (R == 0x00) return 0;                     // BLACKNESS
    else if constexpr (R == 0xFF) return 0xFFFFFF;              // WHITENESS
    else if constexpr (R == 0x33) return ~s & 0xFFFFFF;         // NOTSRCCOPY
    else if constexpr (R == 0xAA) return d;                     // nothing
    else return Combine<R>(p, s, d);
}

template <unsigned R>
void Row(uint32_t* dst, const uint32_t* src, const uint32_t* pattern, int phase, int count) {
    for (int i = 0; i < count; ++i) dst[i] = Op<R>(pattern[(phase + i) & 7], src[i], dst[i]);
}

template <size_t... I>
constexpr std::array<RopRow, 256> MakeRows(std::index_sequence<I...>) {
    return {&Row<I>...};
}

constexpr std::array<RopRow, 256> kRows = MakeRows(std::make_index_sequence<256>());

}  // namespace

RopRow RopRowFor(uint8_t rop) { return kRows[rop]; }

uint32_t ApplyRop(uint8_t rop, uint32_t p, uint32_t s, uint32_t d) {
    uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!((rop >> i) & 1)) continue;
        r |= (((i >> 2) & 1) ? p : ~p) & (((i >> 1) & 1) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r & 0xFFFFFF;
}

}  // namespace win16::gdi
