// Device-independent bitmaps as .BMP files and resources store them:
// a BITMAPINFOHEADER (or the older 12-byte core header), a palette and
// rows of 1, 4, 8, 16, 24 or 32 bits, bottom-up unless the height is
// negative. Compressed (RLE) bitmaps are not read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace win16::gdi {

// What a header says about the pixels that follow it.
struct DibLayout {
    int width = 0;
    int height = 0;  // rows, always positive
    bool top_down = false;
    int bits_per_pixel = 0;
    std::vector<uint32_t> palette;  // surface pixels
    uint32_t masks[3] = {0, 0, 0};  // red, green, blue for 16 and 32 bits
    size_t bits_offset = 0;         // from the start of the header
    size_t Stride() const { return ((static_cast<size_t>(width) * bits_per_pixel + 31) / 32) * 4; }
};

// Pixels top-down, 0x00RRGGBB.
struct DecodedImage {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;
    std::vector<uint32_t> pixels;
    // A 1-bit image whose palette is black and white: it becomes a
    // monochrome bitmap, as in Windows.
    bool black_and_white = false;
};

// Sides above this, or images above kMaxDibPixels, are refused.
constexpr int kMaxDibSide = 16384;
constexpr int64_t kMaxDibPixels = 16 * 1024 * 1024;

// Reads the header and palette at the start of `dib`. `height_divisor`
// divides the header's height (icons store colours and mask in one DIB
// of twice the height).
std::optional<DibLayout> ParseDibHeader(std::span<const uint8_t> dib, int height_divisor = 1);

// Decodes `layout.height` rows from `bits` (which may hold more).
std::optional<std::vector<uint32_t>> DecodeDibRows(const DibLayout& layout, std::span<const uint8_t> bits);

// A packed DIB: header, palette and bits in one block (a BITMAP resource).
std::optional<DecodedImage> DecodePackedDib(std::span<const uint8_t> dib);
// A .BMP file: the 14-byte file header, then a packed DIB.
std::optional<DecodedImage> DecodeBmpFile(std::span<const uint8_t> file);

}  // namespace win16::gdi
