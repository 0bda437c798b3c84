// Creating bitmaps: blank, from bits in device format, and from DIBs.
#include <algorithm>
#include <cstring>

#include "gdi/bitmap_create.h"
#include "gdi/color.h"
#include "gdi/dc.h"

namespace win16::gdi {

bool BitmapSizeAcceptable(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxDibSide && height <= kMaxDibSide &&
           static_cast<int64_t>(width) * height <= kMaxDibPixels;
}

HBITMAP BitmapFromImage(const DecodedImage& image, bool monochrome) {
    if (!BitmapSizeAcceptable(image.width, image.height)) return 0;
    auto bmp = std::make_unique<BitmapObject>(image.width, image.height, monochrome);
    for (int y = 0; y < image.height; ++y) {
        const uint32_t* in = image.pixels.data() + static_cast<size_t>(y) * image.width;
        uint32_t* out = bmp->pixels.Row(y);
        for (int x = 0; x < image.width; ++x) out[x] = monochrome ? NearestMonoPixel(in[x]) : in[x];
    }
    return Objects().Insert(std::move(bmp));
}

namespace {

// Bits in the layout of a Windows 3.1 device-dependent bitmap: rows padded
// to 16 bits.
bool FillFromDeviceBits(BitmapObject& bmp, int bpp, const uint8_t* bits) {
    const int w = bmp.pixels.Width(), h = bmp.pixels.Height();
    const size_t stride = ((static_cast<size_t>(w) * bpp + 15) / 16) * 2;
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = bits + y * stride;
        uint32_t* out = bmp.pixels.Row(y);
        for (int x = 0; x < w; ++x) {
            switch (bpp) {
            case 1: out[x] = ((in[x >> 3] >> (7 - (x & 7))) & 1) ? kWhitePixel : kBlackPixel; break;
            case 24: out[x] = (in[3 * x + 2] << 16) | (in[3 * x + 1] << 8) | in[3 * x]; break;
            case 32: out[x] = (in[4 * x + 2] << 16) | (in[4 * x + 1] << 8) | in[4 * x]; break;
            default: return false;
            }
        }
    }
    return true;
}

bool MonochromeTarget(HDC hdc) {
    DcObject* dc = FindDC(hdc);
    return dc && TargetOf(*dc).mono;
}

}  // namespace

}  // namespace win16::gdi

using namespace win16::gdi;

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT cPlanes, UINT cBitsPerPixel, const void* lpvBits) {
    if (!BitmapSizeAcceptable(nWidth, nHeight)) return 0;
    const bool mono = cPlanes * cBitsPerPixel == 1;
    const int bpp = static_cast<int>(cPlanes * cBitsPerPixel);
    auto bmp = std::make_unique<BitmapObject>(nWidth, nHeight, mono);
    if (lpvBits && !FillFromDeviceBits(*bmp, bpp, static_cast<const uint8_t*>(lpvBits))) return 0;
    return Objects().Insert(std::move(bmp));
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
    if (!bm) return 0;
    return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int nWidth, int nHeight) {
    if (!FindDC(hdc)) return 0;
    if (nWidth == 0 || nHeight == 0) return CreateBitmap(1, 1, 1, 1, nullptr);
    if (!BitmapSizeAcceptable(nWidth, nHeight)) return 0;
    return Objects().Insert(std::make_unique<BitmapObject>(nWidth, nHeight, MonochromeTarget(hdc)));
}

HBITMAP CreateDiscardableBitmap(HDC hdc, int nWidth, int nHeight) {
    return CreateCompatibleBitmap(hdc, nWidth, nHeight);
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* bih, DWORD init, const void* bits, const BITMAPINFO* bmi,
                       UINT usage) {
    if (!bih || (hdc && !FindDC(hdc))) return 0;
    const bool mono = hdc && MonochromeTarget(hdc);
    if (!(init & CBM_INIT)) {
        if (!BitmapSizeAcceptable(bih->biWidth, bih->biHeight < 0 ? -bih->biHeight : bih->biHeight)) return 0;
        return Objects().Insert(std::make_unique<BitmapObject>(
            bih->biWidth, bih->biHeight < 0 ? -bih->biHeight : bih->biHeight, mono));
    }
    if (!bits || !bmi || usage != DIB_RGB_COLORS) return 0;
    // Header and palette as one block, as the decoder reads them; the
    // caller's palette is as long as its header says.
    const uint32_t header = bmi->bmiHeader.biSize;
    if (header < sizeof(BITMAPINFOHEADER) || header > 1024) return 0;
    const int bpp = bmi->bmiHeader.biBitCount;
    const size_t entries = bpp <= 8 ? (bmi->bmiHeader.biClrUsed ? bmi->bmiHeader.biClrUsed : (1u << bpp)) : 0;
    if (entries > 4096) return 0;
    const size_t masks = bmi->bmiHeader.biCompression == 3 && header == sizeof(BITMAPINFOHEADER) ? 12 : 0;
    const size_t front = header + masks + entries * sizeof(RGBQUAD);
    auto layout = ParseDibHeader(std::span(reinterpret_cast<const uint8_t*>(bmi), front));
    if (!layout) return 0;
    const auto rows = DecodeDibRows(
        *layout, std::span(static_cast<const uint8_t*>(bits), layout->Stride() * layout->height));
    if (!rows) return 0;
    DecodedImage image{layout->width, layout->height, bpp, std::move(*rows), false};
    return BitmapFromImage(image, mono);
}
