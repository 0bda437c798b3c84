// The bitmap and icon readers on any bytes: they never read out of bounds,
// what they accept is consistent, and the objects made from it draw and
// are freed like any other.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "gdi/dib.h"
#include "gdi/ico.h"
#include "gdi/icon_objects.h"
#include "gdi/object_count.h"
#include "gdi/surface.h"
#include "gdi/surface_dc.h"
#include "win16/gdi.h"

#define FUZZ_CHECK(condition)                                                              \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                  \
        }                                                                                  \
    } while (0)

namespace {

using namespace win16::gdi;

void CheckImage(const DecodedImage& image) {
    FUZZ_CHECK(image.width > 0 && image.width <= kMaxDibSide);
    FUZZ_CHECK(image.height > 0 && image.height <= kMaxDibSide);
    FUZZ_CHECK(image.pixels.size() == static_cast<size_t>(image.width) * image.height);
    for (uint32_t p : image.pixels) FUZZ_CHECK((p >> 24) == 0);
}

void CheckIcon(const IconFileImage& icon) {
    const size_t n = static_cast<size_t>(icon.image.width) * icon.image.height;
    FUZZ_CHECK(n > 0);
    FUZZ_CHECK(icon.image.colours.size() == n && icon.image.mask.size() == n);
    for (uint8_t m : icon.image.mask) FUZZ_CHECK(m <= 1);
}

// What a program does with a loaded picture: draw it, then free it.
void UseObjects(std::span<const uint8_t> bytes) {
    Surface window(40, 40);
    HDC hdc = CreateSurfaceDC(window, POINT{0, 0}, window.Bounds());
    if (HBITMAP bmp = CreateBitmapFromPackedDib(bytes)) {
        BITMAP bm{};
        FUZZ_CHECK(GetObject(bmp, sizeof bm, &bm) == static_cast<int>(sizeof bm));
        HDC mem = CreateCompatibleDC(hdc);
        HGDIOBJ old = SelectObject(mem, bmp);
        FUZZ_CHECK(BitBlt(hdc, -3, -3, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY));
        if (HBRUSH brush = CreatePatternBrush(bmp)) {
            RECT all{0, 0, 40, 40};
            FillRect(hdc, &all, brush);
            FUZZ_CHECK(DeleteObject(brush));
        }
        SelectObject(mem, old);
        DeleteDC(mem);
        FUZZ_CHECK(DeleteObject(bmp));
    }
    if (HICON icon = CreateIconFromIcoFile(bytes)) {
        FUZZ_CHECK(DrawIcon(hdc, 20, 20, icon));
        FUZZ_CHECK(DestroyIcon(icon));
    }
    ReleaseSurfaceDC(hdc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const LiveObjectCounts before = LiveObjects();
    if (auto image = DecodePackedDib(bytes)) CheckImage(*image);
    if (auto image = DecodeBmpFile(bytes)) CheckImage(*image);
    if (auto icon = DecodeIconFile(bytes)) CheckIcon(*icon);
    UseObjects(bytes);
    FUZZ_CHECK(LiveObjects() == before);
    return 0;
}
