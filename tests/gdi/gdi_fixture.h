// Shared helpers for the GDI tests: a window-like surface with its DC, and
// .BMP / .ICO bytes built in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gdi/object_count.h"
#include "gdi/surface.h"
#include "gdi/surface_dc.h"
#include "win16/gdi.h"

namespace gdi_test {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
inline void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// `b` with `bytes` little-endian bytes of `value` written at `offset`.
inline Bytes Patched(Bytes b, size_t offset, uint32_t value, int bytes = 4) {
    for (int i = 0; i < bytes; ++i) b.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
    return b;
}

// A packed DIB (BITMAPINFOHEADER, palette, rows) of `width` x `rows`
// pixels given top-down as palette indices (bpp <= 8) or 0x00RRGGBB.
// Stored bottom-up unless `top_down`; `height_field` overrides the
// header's height (icons store twice the height).
inline Bytes PackedDib(int width, int rows, int bpp, const std::vector<uint32_t>& palette,
                       const std::vector<uint32_t>& pixels, bool top_down = false, int height_field = 0,
                       const Bytes& extra_rows = {}) {
    Bytes b;
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(width));
    const int h = height_field ? height_field : rows;
    Put32(b, static_cast<uint32_t>(top_down ? -h : h));
    Put16(b, 1);
    Put16(b, static_cast<uint32_t>(bpp));
    Put32(b, 0);  // BI_RGB
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, static_cast<uint32_t>(palette.size()));
    Put32(b, 0);
    for (uint32_t p : palette) Put32(b, p);
    const size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
    for (int r = 0; r < rows; ++r) {
        const int y = top_down ? r : rows - 1 - r;
        Bytes row(stride, 0);
        for (int x = 0; x < width; ++x) {
            const uint32_t v = pixels[static_cast<size_t>(y) * width + x];
            switch (bpp) {
            case 1: row[x / 8] |= static_cast<uint8_t>((v & 1) << (7 - x % 8)); break;
            case 4: row[x / 2] |= static_cast<uint8_t>((v & 0xF) << (x % 2 ? 0 : 4)); break;
            case 8: row[x] = static_cast<uint8_t>(v); break;
            case 24:
                row[3 * x] = v & 0xFF;
                row[3 * x + 1] = (v >> 8) & 0xFF;
                row[3 * x + 2] = (v >> 16) & 0xFF;
                break;
            }
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    b.insert(b.end(), extra_rows.begin(), extra_rows.end());
    return b;
}

// The rows of a 1-bit AND mask, bottom-up, from top-down values.
inline Bytes MaskRows(int width, int height, const std::vector<uint8_t>& mask) {
    const size_t stride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    Bytes b;
    for (int r = 0; r < height; ++r) {
        const int y = height - 1 - r;
        Bytes row(stride, 0);
        for (int x = 0; x < width; ++x)
            if (mask[static_cast<size_t>(y) * width + x]) row[x / 8] |= static_cast<uint8_t>(1 << (7 - x % 8));
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

struct IcoImage {
    int size;
    int bpp;
    Bytes dib;
};

// An .ICO file of the given images.
inline Bytes IcoFile(const std::vector<IcoImage>& images) {
    Bytes b;
    Put16(b, 0);
    Put16(b, 1);
    Put16(b, static_cast<uint32_t>(images.size()));
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (const IcoImage& i : images) {
        b.push_back(static_cast<uint8_t>(i.size));
        b.push_back(static_cast<uint8_t>(i.size));
        b.push_back(i.bpp == 4 ? 16 : i.bpp == 1 ? 2 : 0);
        b.push_back(0);
        Put16(b, 1);
        Put16(b, static_cast<uint32_t>(i.bpp));
        Put32(b, static_cast<uint32_t>(i.dib.size()));
        Put32(b, offset);
        offset += static_cast<uint32_t>(i.dib.size());
    }
    for (const IcoImage& i : images) b.insert(b.end(), i.dib.begin(), i.dib.end());
    return b;
}

// An icon image of `size` x `size`, 4 bits, the 16-colour palette given,
// with its mask.
inline IcoImage IconImage4(int size, const std::vector<uint32_t>& palette, const std::vector<uint32_t>& indices,
                           const std::vector<uint8_t>& mask) {
    return IcoImage{size, 4, PackedDib(size, size, 4, palette, indices, false, size * 2, MaskRows(size, size, mask))};
}

// A surface standing for a window, and a DC on it.
class SurfaceTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override {
        before_ = win16::gdi::LiveObjects();
        hdc_ = win16::gdi::CreateSurfaceDC(surface_, POINT{0, 0}, surface_.Bounds());
        ASSERT_NE(hdc_, 0);
    }
    void TearDown() override {
        win16::gdi::ReleaseSurfaceDC(hdc_);
        EXPECT_EQ(win16::gdi::LiveObjects(), before_) << "a GDI object was left behind";
    }

    // The pixel as COLORREF, read straight from the surface.
    COLORREF At(int x, int y) const {
        const uint32_t p = surface_.At(x, y);
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    void Fill(COLORREF c) {
        HBRUSH b = CreateSolidBrush(c);
        RECT all{0, 0, kWidth, kHeight};
        FillRect(hdc_, &all, b);
        DeleteObject(b);
    }
    // Pixels of colour c inside r.
    int Count(const RECT& r, COLORREF c) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += At(x, y) == c;
        return n;
    }

    win16::gdi::Surface surface_{kWidth, kHeight};
    HDC hdc_ = 0;
    win16::gdi::LiveObjectCounts before_;
};

}  // namespace gdi_test
