#include "gdi/dib.h"

#include <bit>

#include "kernel/byte_reader.h"
#include "gdi/color.h"

namespace win16::gdi {

using kernel::ByteReader;
namespace {

constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;

bool SizeAcceptable(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxDibSide && height <= kMaxDibSide &&
           width * height <= kMaxDibPixels;
}

bool DepthKnown(int bpp) { return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32; }

// Reads `count` palette entries of `entry_size` bytes (blue, green, red).
bool ReadPalette(ByteReader& r, size_t count, size_t entry_size, std::vector<uint32_t>& palette) {
    if (!r.Has(count * entry_size)) return false;
    palette.resize(count);
    for (auto& p : palette) {
        const uint32_t b = r.U8(), g = r.U8(), red = r.U8();
        if (entry_size == 4) r.Skip(1);
        p = (red << 16) | (g << 8) | b;
    }
    return r.Ok();
}

// Scales a masked channel to 8 bits. A mask with holes counts as the
// span from its lowest to its highest bit.
uint32_t Channel(uint32_t value, uint32_t mask) {
    if (!mask) return 0;
    const int shift = std::countr_zero(mask);
    const int bits = 32 - std::countl_zero(mask) - shift;
    const uint32_t v = (value & mask) >> shift;
    if (bits >= 8) return (v >> (bits - 8)) & 0xFF;
    // Repeat the bits so that full scale stays full scale.
    uint32_t out = 0;
    int filled = 0;
    for (; filled < 8; filled += bits) out = (out << bits) | v;
    return (out >> (filled - 8)) & 0xFF;
}

uint32_t FromMasks(uint32_t value, const uint32_t masks[3]) {
    return (Channel(value, masks[0]) << 16) | (Channel(value, masks[1]) << 8) | Channel(value, masks[2]);
}

uint32_t PaletteEntry(const DibLayout& l, uint32_t index) {
    return index < l.palette.size() ? l.palette[index] : kBlackPixel;
}

void DecodeRow(const DibLayout& l, const uint8_t* in, uint32_t* out) {
    switch (l.bits_per_pixel) {
    case 1:
        for (int x = 0; x < l.width; ++x) out[x] = PaletteEntry(l, (in[x >> 3] >> (7 - (x & 7))) & 1);
        break;
    case 4:
        for (int x = 0; x < l.width; ++x) out[x] = PaletteEntry(l, (in[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF);
        break;
    case 8:
        for (int x = 0; x < l.width; ++x) out[x] = PaletteEntry(l, in[x]);
        break;
    case 16:
        for (int x = 0; x < l.width; ++x) out[x] = FromMasks(in[2 * x] | (in[2 * x + 1] << 8), l.masks);
        break;
    case 24:
        for (int x = 0; x < l.width; ++x)
            out[x] = (in[3 * x + 2] << 16) | (in[3 * x + 1] << 8) | in[3 * x];
        break;
    case 32:
        for (int x = 0; x < l.width; ++x) {
            const uint8_t* p = in + 4 * x;
            out[x] = FromMasks(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24), l.masks);
        }
        break;
    }
}

std::optional<DibLayout> ParseCoreHeader(ByteReader& r, int height_divisor) {
    DibLayout l;
    l.width = r.U16();
    const int rows = r.U16();
    const int planes = r.U16();
    l.bits_per_pixel = r.U16();
    if (!r.Ok() || planes != 1 || !DepthKnown(l.bits_per_pixel) || l.bits_per_pixel == 16 ||
        l.bits_per_pixel == 32)
        return std::nullopt;
    l.height = rows / height_divisor;
    if (!SizeAcceptable(l.width, l.height)) return std::nullopt;
    if (l.bits_per_pixel <= 8 && !ReadPalette(r, size_t{1} << l.bits_per_pixel, 3, l.palette)) return std::nullopt;
    l.bits_offset = r.Position();
    return l;
}

std::optional<DibLayout> ParseInfoHeader(ByteReader& r, uint32_t header_size, int height_divisor) {
    DibLayout l;
    const int32_t width = r.S32();
    const int32_t height = r.S32();
    const int planes = r.U16();
    l.bits_per_pixel = r.U16();
    const uint32_t compression = r.U32();
    r.Skip(12);  // image size and resolution
    const uint32_t colours_used = r.U32();
    r.Skip(4);  // colours important
    if (!r.Ok() || planes != 1 || !DepthKnown(l.bits_per_pixel)) return std::nullopt;
    const bool bitfields = compression == kBiBitfields && (l.bits_per_pixel == 16 || l.bits_per_pixel == 32);
    if (compression != kBiRgb && !bitfields) return std::nullopt;
    // int64 so that the most negative height cannot overflow.
    const int64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
    l.top_down = height < 0;
    l.width = width;
    l.height = static_cast<int>(rows / height_divisor);
    if (!SizeAcceptable(width, l.height)) return std::nullopt;

    // Bit-field masks follow the 40 bytes of the basic header, inside a
    // larger header or after a basic one.
    if (bitfields) {
        for (auto& m : l.masks) m = r.U32();
    } else if (l.bits_per_pixel == 16) {
        l.masks[0] = 0x7C00, l.masks[1] = 0x03E0, l.masks[2] = 0x001F;
    } else if (l.bits_per_pixel == 32) {
        l.masks[0] = 0xFF0000, l.masks[1] = 0x00FF00, l.masks[2] = 0x0000FF;
    }
    const uint32_t masks_end = kInfoHeaderSize + 12;
    r.Seek(header_size == kInfoHeaderSize && bitfields ? masks_end : header_size);
    if (l.bits_per_pixel <= 8) {
        const size_t max_entries = size_t{1} << l.bits_per_pixel;
        const size_t entries = colours_used == 0 ? max_entries : colours_used;
        if (entries > 4096 || !ReadPalette(r, entries, 4, l.palette)) return std::nullopt;
    } else if (colours_used > 0) {
        if (colours_used > 4096) return std::nullopt;
        r.Skip(static_cast<size_t>(colours_used) * 4);
    }
    if (!r.Ok()) return std::nullopt;
    l.bits_offset = r.Position();
    return l;
}

}  // namespace

std::optional<DibLayout> ParseDibHeader(std::span<const uint8_t> dib, int height_divisor) {
    ByteReader r(dib);
    const uint32_t header_size = r.U32();
    if (!r.Ok()) return std::nullopt;
    if (header_size == kCoreHeaderSize) return ParseCoreHeader(r, height_divisor);
    if (header_size < kInfoHeaderSize || header_size > 1024) return std::nullopt;
    return ParseInfoHeader(r, header_size, height_divisor);
}

std::optional<std::vector<uint32_t>> DecodeDibRows(const DibLayout& l, std::span<const uint8_t> bits) {
    const size_t stride = l.Stride();
    if (bits.size() / stride < static_cast<size_t>(l.height)) return std::nullopt;
    std::vector<uint32_t> pixels(static_cast<size_t>(l.width) * l.height);
    for (int row = 0; row < l.height; ++row) {
        const int y = l.top_down ? row : l.height - 1 - row;
        DecodeRow(l, bits.data() + row * stride, pixels.data() + static_cast<size_t>(y) * l.width);
    }
    return pixels;
}

std::optional<DecodedImage> DecodePackedDib(std::span<const uint8_t> dib) {
    auto layout = ParseDibHeader(dib);
    if (!layout || layout->bits_offset > dib.size()) return std::nullopt;
    auto pixels = DecodeDibRows(*layout, dib.subspan(layout->bits_offset));
    if (!pixels) return std::nullopt;
    DecodedImage image;
    image.width = layout->width;
    image.height = layout->height;
    image.bits_per_pixel = layout->bits_per_pixel;
    image.pixels = std::move(*pixels);
    image.black_and_white = layout->bits_per_pixel == 1 && layout->palette.size() >= 2 &&
                            ((layout->palette[0] == kBlackPixel && layout->palette[1] == kWhitePixel) ||
                             (layout->palette[0] == kWhitePixel && layout->palette[1] == kBlackPixel));
    return image;
}

std::optional<DecodedImage> DecodeBmpFile(std::span<const uint8_t> file) {
    constexpr size_t kFileHeaderSize = 14;
    ByteReader r(file);
    const uint16_t magic = r.U16();
    r.Skip(8);
    const uint32_t bits_offset = r.U32();
    if (!r.Ok() || magic != 0x4D42) return std::nullopt;  // "BM"
    const auto dib = file.subspan(kFileHeaderSize);
    auto layout = ParseDibHeader(dib);
    if (!layout) return std::nullopt;
    // The file header's offset wins when it is sane; writers that leave
    // gaps after the palette rely on it.
    if (bits_offset >= kFileHeaderSize + layout->bits_offset && bits_offset <= file.size()) {
        std::vector<uint8_t> packed(dib.begin(), dib.begin() + layout->bits_offset);
        packed.insert(packed.end(), file.begin() + bits_offset, file.end());
        return DecodePackedDib(packed);
    }
    return DecodePackedDib(dib);
}

}  // namespace win16::gdi
