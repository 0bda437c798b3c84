// What the icon face costs per second: the 36 x 36 background copied in,
// a 32 x 32 face drawn with its mask, and the time written nine times for
// its outline.
#include <benchmark/benchmark.h>

#include <vector>

#include "gdi/icon_objects.h"
#include "gdi/surface.h"
#include "gdi/surface_dc.h"
#include "win16/gdi.h"

namespace {

// A 32 x 32 16-colour icon with a round opaque face, as bytes of an .ICO.
std::vector<uint8_t> FaceIcon() {
    std::vector<uint8_t> b;
    auto put16 = [&](uint32_t v) { b.push_back(v & 0xFF), b.push_back((v >> 8) & 0xFF); };
    auto put32 = [&](uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
    const uint32_t image_size = 40 + 16 * 4 + 32 * 16 + 32 * 4;
    put16(0), put16(1), put16(1);
    b.push_back(32), b.push_back(32), b.push_back(16), b.push_back(0);
    put16(1), put16(4), put32(image_size), put32(22);
    put32(40), put32(32), put32(64), put16(1), put16(4);
    for (int i = 0; i < 6; ++i) put32(0);
    for (uint32_t i = 0; i < 16; ++i) put32(i * 0x111111);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x) b.push_back(static_cast<uint8_t>((y + x) & 0xFF));
    for (int y = 0; y < 32; ++y) {
        const int dy = y - 16;
        uint32_t row = 0;
        for (int x = 0; x < 32; ++x) {
            const int dx = x - 16;
            if (dx * dx + dy * dy > 15 * 15) row |= 1u << (31 - x);
        }
        b.push_back(row >> 24), b.push_back(row >> 16), b.push_back(row >> 8), b.push_back(row);
    }
    return b;
}

struct Face {
    win16::gdi::Surface window{36, 36};
    HDC hdc = win16::gdi::CreateSurfaceDC(window, POINT{0, 0}, window.Bounds());
    HDC memory = CreateCompatibleDC(hdc);
    HBITMAP background = CreateCompatibleBitmap(hdc, 36, 36);
    HGDIOBJ old_bitmap = SelectObject(memory, background);
    HICON icon = win16::gdi::CreateIconFromIcoFile(FaceIcon());
    HFONT font = CreateFont(-10, 8, 0, 0, 400, 0, 0, 0, ANSI_CHARSET, 0, 0, PROOF_QUALITY, FIXED_PITCH | FF_SWISS,
                            "Helv");

    ~Face() {
        SelectObject(memory, old_bitmap);
        DeleteDC(memory);
        DeleteObject(background);
        DestroyIcon(icon);
        DeleteObject(font);
        win16::gdi::ReleaseSurfaceDC(hdc);
    }

    void Update() {
        BitBlt(hdc, 0, 0, 36, 36, memory, 0, 0, SRCCOPY);
        DrawIcon(hdc, 2, 2, icon);
        SetBkMode(hdc, TRANSPARENT);
        HGDIOBJ old = SelectObject(hdc, font);
        SetTextColor(hdc, RGB(0, 0, 0));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) TextOut(hdc, 2 + dx, 24 + dy, "12:34", 5);
        SetTextColor(hdc, RGB(255, 255, 255));
        TextOut(hdc, 2, 24, "12:34", 5);
        SelectObject(hdc, old);
    }
};

void BM_FaceUpdate(benchmark::State& state) {
    Face face;
    face.Update();  // the glyphs are rendered once, then come from the cache
    for (auto _ : state) {
        face.Update();
        benchmark::DoNotOptimize(face.window.At(18, 18));
    }
}
BENCHMARK(BM_FaceUpdate);

void BM_TextOutFiveDigits(benchmark::State& state) {
    Face face;
    SelectObject(face.hdc, face.font);
    SetBkMode(face.hdc, TRANSPARENT);
    for (auto _ : state) TextOut(face.hdc, 2, 24, "12:34", 5);
    SelectObject(face.hdc, GetStockObject(SYSTEM_FONT));
}
BENCHMARK(BM_TextOutFiveDigits);

void BM_TextOutJapanese(benchmark::State& state) {
    win16::gdi::Surface window(200, 20);
    HDC hdc = win16::gdi::CreateSurfaceDC(window, POINT{0, 0}, window.Bounds());
    const char* text = "\x8E\x77\x92\xE8\x82\xCC\x8E\x9E\x8A\xD4\x82\xC9\x82\xC8\x82\xE8\x82\xDC\x82\xB5\x82\xBD";
    for (auto _ : state) TextOut(hdc, 0, 0, text, 22);
    win16::gdi::ReleaseSurfaceDC(hdc);
}
BENCHMARK(BM_TextOutJapanese);

void BM_PatternFill(benchmark::State& state) {
    win16::gdi::Surface window(300, 200);
    HDC hdc = win16::gdi::CreateSurfaceDC(window, POINT{0, 0}, window.Bounds());
    HBITMAP bmp = CreateBitmap(8, 8, 1, 32, nullptr);
    HBRUSH brush = CreatePatternBrush(bmp);
    RECT all{0, 0, 300, 200};
    for (auto _ : state) FillRect(hdc, &all, brush);
    DeleteObject(brush);
    DeleteObject(bmp);
    win16::gdi::ReleaseSurfaceDC(hdc);
}
BENCHMARK(BM_PatternFill);

}  // namespace

BENCHMARK_MAIN();
