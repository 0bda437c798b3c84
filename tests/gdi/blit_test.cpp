// BitBlt, StretchBlt and PatBlt: raster operations, clipping, overlapping
// moves and the colour conversions of monochrome bitmaps.
#include "gdi_fixture.h"

namespace {

using gdi_test::SurfaceTest;

class BlitTest : public SurfaceTest {
protected:
    // A memory DC holding a colour bitmap filled with `c`.
    struct Memory {
        HDC dc;
        HBITMAP bitmap;
        HGDIOBJ old;
    };
    Memory MakeMemory(int w, int h, COLORREF c, bool mono = false) {
        Memory m;
        m.dc = CreateCompatibleDC(hdc_);
        m.bitmap = mono ? CreateBitmap(w, h, 1, 1, nullptr) : CreateCompatibleBitmap(hdc_, w, h);
        m.old = SelectObject(m.dc, m.bitmap);
        HBRUSH b = CreateSolidBrush(c);
        RECT r{0, 0, w, h};
        FillRect(m.dc, &r, b);
        DeleteObject(b);
        return m;
    }
    void Free(Memory& m) {
        SelectObject(m.dc, m.old);
        DeleteDC(m.dc);
        EXPECT_TRUE(DeleteObject(m.bitmap));
    }
};

struct RopCase {
    const char* name;
    DWORD rop;
    COLORREF (*expected)(COLORREF p, COLORREF s, COLORREF d);
};

TEST_F(BlitTest, RasterOperationsCombinePatternSourceAndDestination) {
    const COLORREF P = RGB(0xF0, 0x0F, 0x33), S = RGB(0xCC, 0xAA, 0x55), D = RGB(0x96, 0x3C, 0xE1);
    const RopCase cases[] = {
        {"SRCCOPY", SRCCOPY, [](COLORREF, COLORREF s, COLORREF) { return s; }},
        {"SRCAND", SRCAND, [](COLORREF, COLORREF s, COLORREF d) { return s & d; }},
        {"SRCPAINT", SRCPAINT, [](COLORREF, COLORREF s, COLORREF d) { return s | d; }},
        {"SRCINVERT", SRCINVERT, [](COLORREF, COLORREF s, COLORREF d) { return s ^ d; }},
        {"SRCERASE", SRCERASE, [](COLORREF, COLORREF s, COLORREF d) { return s & (~d & 0xFFFFFF); }},
        {"NOTSRCCOPY", NOTSRCCOPY, [](COLORREF, COLORREF s, COLORREF) { return ~s & 0xFFFFFF; }},
        {"MERGECOPY", MERGECOPY, [](COLORREF p, COLORREF s, COLORREF) { return p & s; }},
        {"MERGEPAINT", MERGEPAINT, [](COLORREF, COLORREF s, COLORREF d) { return (~s & 0xFFFFFF) | d; }},
        {"PATCOPY", PATCOPY, [](COLORREF p, COLORREF, COLORREF) { return p; }},
        {"PATINVERT", PATINVERT, [](COLORREF p, COLORREF, COLORREF d) { return p ^ d; }},
        {"PATPAINT", PATPAINT, [](COLORREF p, COLORREF s, COLORREF d) { return p | (~s & 0xFFFFFF) | d; }},
        {"DSTINVERT", DSTINVERT, [](COLORREF, COLORREF, COLORREF d) { return ~d & 0xFFFFFF; }},
        {"BLACKNESS", BLACKNESS, [](COLORREF, COLORREF, COLORREF) { return COLORREF{0}; }},
        {"WHITENESS", WHITENESS, [](COLORREF, COLORREF, COLORREF) { return COLORREF{0xFFFFFF}; }},
    };
    Memory src = MakeMemory(4, 4, S);
    HBRUSH pattern = CreateSolidBrush(P);
    HGDIOBJ old_brush = SelectObject(hdc_, pattern);
    for (const RopCase& c : cases) {
        Fill(D);
        ASSERT_TRUE(BitBlt(hdc_, 10, 10, 4, 4, src.dc, 0, 0, c.rop)) << c.name;
        EXPECT_EQ(At(11, 11), c.expected(P, S, D)) << c.name;
        EXPECT_EQ(At(9, 9), D) << c.name << " drew outside its rectangle";
        EXPECT_EQ(At(14, 14), D) << c.name << " drew outside its rectangle";
    }
    SelectObject(hdc_, old_brush);
    DeleteObject(pattern);
    Free(src);
}

TEST_F(BlitTest, SourceRopWithoutSourceDcFails) {
    EXPECT_FALSE(BitBlt(hdc_, 0, 0, 4, 4, 0, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(hdc_, 0, 0, 4, 4, 0, 0, 0, BLACKNESS));
    EXPECT_EQ(At(3, 3), RGB(0, 0, 0));
}

TEST_F(BlitTest, ClipsToDestinationAndSource) {
    Fill(RGB(255, 255, 255));
    Memory src = MakeMemory(8, 8, RGB(255, 0, 0));
    // Half off the left of the window, and reading past the source's right
    // edge: only the pixels that have a source inside the window change.
    BitBlt(hdc_, -4, 0, 16, 8, src.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(Count(RECT{0, 0, 4, 8}, RGB(255, 0, 0)), 32);
    EXPECT_EQ(Count(RECT{4, 0, 16, 8}, RGB(255, 0, 0)), 0);
    EXPECT_EQ(At(0, 8), RGB(255, 255, 255));
    Free(src);
}

TEST_F(BlitTest, OverlappingMoveWithinOneSurfaceSeesTheOriginalPixels) {
    for (int x = 0; x < 8; ++x) SetPixel(hdc_, x, 0, RGB(x * 30, 0, 0));
    BitBlt(hdc_, 1, 0, 7, 1, hdc_, 0, 0, SRCCOPY);  // to the right by one
    for (int x = 1; x < 8; ++x) EXPECT_EQ(At(x, 0), RGB((x - 1) * 30, 0, 0)) << x;
    BitBlt(hdc_, 0, 0, 7, 1, hdc_, 1, 0, SRCCOPY);  // and back
    for (int x = 0; x < 7; ++x) EXPECT_EQ(At(x, 0), RGB(x * 30, 0, 0)) << x;
}

TEST_F(BlitTest, MonochromeSourceDrawsInTextAndBackgroundColours) {
    // Bits 1 are white in a monochrome bitmap: 0b10100000 on one row.
    const uint8_t bits[2] = {0xA0, 0x00};
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
    HDC mem = CreateCompatibleDC(hdc_);
    HGDIOBJ old = SelectObject(mem, mono);
    SetTextColor(hdc_, RGB(0, 0, 255));
    SetBkColor(hdc_, RGB(255, 255, 0));
    BitBlt(hdc_, 0, 0, 4, 1, mem, 0, 0, SRCCOPY);
    EXPECT_EQ(At(0, 0), RGB(255, 255, 0));
    EXPECT_EQ(At(1, 0), RGB(0, 0, 255));
    EXPECT_EQ(At(2, 0), RGB(255, 255, 0));
    EXPECT_EQ(At(3, 0), RGB(0, 0, 255));
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(mono);
}

TEST_F(BlitTest, ColourSourceOnMonochromeIsWhiteWhereItHasTheSourceBackground) {
    Fill(RGB(0, 128, 0));
    SetPixel(hdc_, 1, 0, RGB(255, 0, 255));
    SetBkColor(hdc_, RGB(255, 0, 255));  // the source DC's background picks white
    Memory mask = MakeMemory(3, 1, RGB(0, 0, 0), true);
    BitBlt(mask.dc, 0, 0, 3, 1, hdc_, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mask.dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(mask.dc, 1, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(mask.dc, 2, 0), RGB(0, 0, 0));
    Free(mask);
}

TEST_F(BlitTest, FreshMemoryDcMakesMonochromeCompatibleBitmaps) {
    HDC mem = CreateCompatibleDC(hdc_);
    HBITMAP from_window = CreateCompatibleBitmap(hdc_, 4, 4);
    HBITMAP from_memory = CreateCompatibleBitmap(mem, 4, 4);
    BITMAP a{}, b{};
    GetObject(from_window, sizeof a, &a);
    GetObject(from_memory, sizeof b, &b);
    EXPECT_EQ(a.bmBitsPixel, 32);
    EXPECT_EQ(b.bmBitsPixel, 1);
    EXPECT_EQ(b.bmWidth, 4);
    DeleteDC(mem);
    DeleteObject(from_window);
    DeleteObject(from_memory);
}

TEST_F(BlitTest, StretchBltScalesAndMirrors) {
    Memory src = MakeMemory(2, 2, RGB(0, 0, 0));
    SetPixel(src.dc, 0, 0, RGB(255, 0, 0));
    SetPixel(src.dc, 1, 0, RGB(0, 255, 0));
    SetPixel(src.dc, 0, 1, RGB(0, 0, 255));
    SetPixel(src.dc, 1, 1, RGB(255, 255, 255));
    StretchBlt(hdc_, 0, 0, 6, 6, src.dc, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(Count(RECT{0, 0, 3, 3}, RGB(255, 0, 0)), 9);
    EXPECT_EQ(Count(RECT{3, 0, 6, 3}, RGB(0, 255, 0)), 9);
    EXPECT_EQ(Count(RECT{0, 3, 3, 6}, RGB(0, 0, 255)), 9);
    EXPECT_EQ(Count(RECT{3, 3, 6, 6}, RGB(255, 255, 255)), 9);
    // A negative width flips left and right.
    StretchBlt(hdc_, 19, 10, -2, 2, src.dc, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(At(18, 10), RGB(0, 255, 0));
    EXPECT_EQ(At(19, 10), RGB(255, 0, 0));
    Free(src);
}

TEST_F(BlitTest, SurfaceDcOriginAndClipPlaceTheDrawing) {
    Fill(RGB(255, 255, 255));
    HDC client = win16::gdi::CreateSurfaceDC(surface_, POINT{10, 5}, RECT{10, 5, 20, 15});
    surface_.TakeDamage();
    PatBlt(client, -5, -5, 100, 100, BLACKNESS);
    EXPECT_EQ(Count(RECT{0, 0, kWidth, kHeight}, RGB(0, 0, 0)), 100);
    EXPECT_EQ(At(10, 5), RGB(0, 0, 0));
    EXPECT_EQ(At(9, 5), RGB(255, 255, 255));
    EXPECT_EQ(At(20, 14), RGB(255, 255, 255));
    const RECT damage = surface_.TakeDamage();
    EXPECT_EQ(damage.left, 10);
    EXPECT_EQ(damage.bottom, 15);
    // The program's clip narrows it further, in the DC's own coordinates.
    IntersectClipRect(client, 0, 0, 2, 2);
    PatBlt(client, 0, 0, 10, 10, WHITENESS);
    EXPECT_EQ(Count(RECT{10, 5, 20, 15}, RGB(255, 255, 255)), 4);
    RECT box;
    EXPECT_EQ(GetClipBox(client, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 2);
    win16::gdi::ReleaseSurfaceDC(client);
}

TEST_F(BlitTest, ViewportOriginMovesLogicalCoordinates) {
    Fill(RGB(255, 255, 255));
    const DWORD old = SetViewportOrg(hdc_, 3, 4);
    EXPECT_EQ(old, 0u);
    SetPixel(hdc_, 0, 0, RGB(1, 2, 3));
    EXPECT_EQ(At(3, 4), RGB(1, 2, 3));
    EXPECT_EQ(GetViewportOrg(hdc_), static_cast<DWORD>(MAKELONG(3, 4)));
}

}  // namespace
