#include "gdi/ico.h"

#include <algorithm>
#include <vector>

#include "kernel/byte_reader.h"
#include "gdi/dib.h"

namespace win16::gdi {

using kernel::ByteReader;
namespace {

constexpr uint16_t kIconType = 1;
constexpr uint16_t kCursorType = 2;
constexpr size_t kDirectoryEntrySize = 16;
constexpr size_t kMaxEntries = 256;

struct DirectoryEntry {
    int width;
    int height;
    int bits_per_pixel;
    uint16_t hotspot_x;  // planes field in an icon
    uint16_t hotspot_y;  // bit count field in an icon
    uint32_t size;
    uint32_t offset;
};

// Higher is better: 16 colours, then 2, then the deeper images that a
// 16-colour display would have to reduce.
int DepthRank(int bpp) { return bpp <= 4 ? 100 + bpp : 100 - bpp; }

int SizeDistance(const DirectoryEntry& e, int size) { return std::abs(e.width - size) + std::abs(e.height - size); }

bool Better(const DirectoryEntry& a, const DirectoryEntry& b, int size) {
    const int da = SizeDistance(a, size), db = SizeDistance(b, size);
    if (da != db) return da < db;
    return DepthRank(a.bits_per_pixel) > DepthRank(b.bits_per_pixel);
}

std::vector<uint8_t> DecodeMask(std::span<const uint8_t> bits, int width, int height, bool top_down) {
    const size_t stride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    std::vector<uint8_t> mask(static_cast<size_t>(width) * height);
    for (int row = 0; row < height; ++row) {
        const uint8_t* in = bits.data() + row * stride;
        const int y = top_down ? row : height - 1 - row;
        for (int x = 0; x < width; ++x) mask[static_cast<size_t>(y) * width + x] = (in[x >> 3] >> (7 - (x & 7))) & 1;
    }
    return mask;
}

// A 32-bit image with alpha carries its transparency there; the AND mask
// of such images is often left empty.
void ApplyAlpha(const DibLayout& l, std::span<const uint8_t> bits, MaskedImage& image) {
    bool any_alpha = false;
    for (int row = 0; row < l.height && !any_alpha; ++row)
        for (int x = 0; x < l.width && !any_alpha; ++x) any_alpha = bits[row * l.Stride() + 4 * x + 3] != 0;
    if (!any_alpha) return;
    for (int row = 0; row < l.height; ++row) {
        const int y = l.top_down ? row : l.height - 1 - row;
        for (int x = 0; x < l.width; ++x) {
            const size_t i = static_cast<size_t>(y) * l.width + x;
            const bool clear = bits[row * l.Stride() + 4 * x + 3] < 128;
            image.mask[i] = clear;
            if (clear) image.colours[i] = 0;
        }
    }
}

std::optional<IconFileImage> DecodeEntry(std::span<const uint8_t> file, const DirectoryEntry& e) {
    if (e.offset > file.size() || e.size > file.size() - e.offset) return std::nullopt;
    const auto dib = file.subspan(e.offset, e.size);
    auto layout = ParseDibHeader(dib, 2);
    if (!layout || layout->bits_offset > dib.size()) return std::nullopt;
    const auto bits = dib.subspan(layout->bits_offset);
    auto colours = DecodeDibRows(*layout, bits);
    if (!colours) return std::nullopt;
    const size_t colour_bytes = layout->Stride() * layout->height;
    const size_t mask_bytes = ((static_cast<size_t>(layout->width) + 31) / 32) * 4 * layout->height;
    if (bits.size() - colour_bytes < mask_bytes) return std::nullopt;

    IconFileImage out;
    out.bits_per_pixel = layout->bits_per_pixel;
    out.image.width = layout->width;
    out.image.height = layout->height;
    out.image.colours = std::move(*colours);
    out.image.mask = DecodeMask(bits.subspan(colour_bytes), layout->width, layout->height, layout->top_down);
    if (layout->bits_per_pixel == 32) ApplyAlpha(*layout, bits, out.image);
    return out;
}

}  // namespace

std::optional<IconFileImage> DecodeIconFile(std::span<const uint8_t> file, int size) {
    ByteReader r(file);
    const uint16_t reserved = r.U16();
    const uint16_t type = r.U16();
    const uint16_t count = r.U16();
    if (!r.Ok() || reserved != 0 || (type != kIconType && type != kCursorType) || count == 0 ||
        count > kMaxEntries || !r.Has(count * kDirectoryEntrySize))
        return std::nullopt;

    std::vector<DirectoryEntry> entries;
    for (int i = 0; i < count; ++i) {
        DirectoryEntry e;
        const int w = r.U8(), h = r.U8(), colour_count = r.U8();
        r.Skip(1);
        e.hotspot_x = r.U16();
        e.hotspot_y = r.U16();
        e.size = r.U32();
        e.offset = r.U32();
        e.width = w ? w : 256;
        e.height = h ? h : 256;
        // Icons name their depth in the bit count; cursors (whose field is
        // the hotspot) and old files only in the colour count.
        const int declared = type == kIconType ? e.hotspot_y : 0;
        e.bits_per_pixel = declared ? declared : colour_count == 2 ? 1 : colour_count == 16 ? 4 : 8;
        entries.push_back(e);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [size](const DirectoryEntry& a, const DirectoryEntry& b) { return Better(a, b, size); });
    for (const DirectoryEntry& e : entries) {
        auto image = DecodeEntry(file, e);
        if (!image) continue;
        if (type == kCursorType) image->hotspot = POINT{e.hotspot_x, e.hotspot_y};
        return image;
    }
    return std::nullopt;
}

MaskedImage ResampleImage(const MaskedImage& image, int width, int height) {
    MaskedImage out;
    out.width = width;
    out.height = height;
    out.colours.resize(static_cast<size_t>(width) * height);
    out.mask.resize(out.colours.size());
    for (int y = 0; y < height; ++y) {
        const int sy = y * image.height / height;
        for (int x = 0; x < width; ++x) {
            const int sx = x * image.width / width;
            const size_t from = static_cast<size_t>(sy) * image.width + sx, to = static_cast<size_t>(y) * width + x;
            out.colours[to] = image.colours[from];
            out.mask[to] = image.mask[from];
        }
    }
    return out;
}

}  // namespace win16::gdi
