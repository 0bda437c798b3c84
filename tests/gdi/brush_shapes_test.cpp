// Brushes (solid, pattern, monochrome pattern, origin) and the shapes
// drawn with pens and brushes.
#include "gdi_fixture.h"

namespace {

using gdi_test::SurfaceTest;

class BrushTest : public SurfaceTest {
protected:
    // An 8 x 8 colour bitmap whose every pixel differs: RGB(x * 32, y * 32, 7).
    HBITMAP DistinctPattern() {
        std::vector<uint8_t> bits(8 * 8 * 4);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                uint8_t* p = &bits[(y * 8 + x) * 4];
                p[0] = 7;       // blue
                p[1] = y * 32;  // green
                p[2] = x * 32;  // red
            }
        return CreateBitmap(8, 8, 1, 32, bits.data());
    }
};

TEST_F(BrushTest, PatternBrushTilesFromTheBrushOrigin) {
    HBITMAP bmp = DistinctPattern();
    HBRUSH brush = CreatePatternBrush(bmp);
    // The brush keeps its own copy of the pixels.
    EXPECT_TRUE(DeleteObject(bmp));
    for (const POINT org : {POINT{0, 0}, POINT{3, 5}}) {
        SetBrushOrg(hdc_, org.x, org.y);
        RECT r{0, 0, 20, 20};
        FillRect(hdc_, &r, brush);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const int px = (x - org.x) & 7, py = (y - org.y) & 7;
                ASSERT_EQ(At(x, y), RGB(px * 32, py * 32, 7)) << x << "," << y << " origin " << org.x;
            }
    }
    EXPECT_EQ(GetBrushOrg(hdc_), static_cast<DWORD>(MAKELONG(3, 5)));
    DeleteObject(brush);
}

TEST_F(BrushTest, MonochromePatternUsesTextAndBackgroundColours) {
    // A checkerboard: bit 1 (white) where x + y is even.
    uint8_t bits[16];
    for (int y = 0; y < 8; ++y) bits[2 * y] = (y % 2) ? 0x55 : 0xAA, bits[2 * y + 1] = 0;
    HBITMAP mono = CreateBitmap(8, 8, 1, 1, bits);
    HBRUSH brush = CreatePatternBrush(mono);
    SetTextColor(hdc_, RGB(200, 0, 0));
    SetBkColor(hdc_, RGB(0, 0, 200));
    RECT r{0, 0, 4, 4};
    FillRect(hdc_, &r, brush);
    EXPECT_EQ(At(0, 0), RGB(0, 0, 200));
    EXPECT_EQ(At(1, 0), RGB(200, 0, 0));
    EXPECT_EQ(At(1, 1), RGB(0, 0, 200));
    DeleteObject(brush);
    DeleteObject(mono);
}

TEST_F(BrushTest, StockBrushesHaveTheirGreys) {
    const std::pair<int, COLORREF> stock[] = {{WHITE_BRUSH, RGB(255, 255, 255)}, {LTGRAY_BRUSH, RGB(192, 192, 192)},
                                              {GRAY_BRUSH, RGB(128, 128, 128)},  {DKGRAY_BRUSH, RGB(64, 64, 64)},
                                              {BLACK_BRUSH, RGB(0, 0, 0)}};
    for (const auto& [index, colour] : stock) {
        RECT r{0, 0, 2, 2};
        FillRect(hdc_, &r, static_cast<HBRUSH>(GetStockObject(index)));
        EXPECT_EQ(At(1, 1), colour) << index;
    }
    Fill(RGB(1, 2, 3));
    RECT r{0, 0, 2, 2};
    FillRect(hdc_, &r, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    EXPECT_EQ(At(0, 0), RGB(1, 2, 3));
}

TEST_F(BrushTest, FrameRectDrawsOnlyTheEdge) {
    Fill(RGB(255, 255, 255));
    RECT r{2, 2, 7, 6};
    FrameRect(hdc_, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(Count(RECT{0, 0, 10, 10}, RGB(0, 0, 0)), 2 * 5 + 2 * 2);
    EXPECT_EQ(At(4, 4), RGB(255, 255, 255));
    EXPECT_EQ(At(6, 5), RGB(0, 0, 0));
    EXPECT_EQ(At(7, 5), RGB(255, 255, 255));
}

TEST_F(BrushTest, FocusRectangleDisappearsWhenDrawnTwice) {
    Fill(RGB(10, 20, 30));
    RECT r{1, 1, 9, 9};
    DrawFocusRect(hdc_, &r);
    EXPECT_GT(Count(RECT{1, 1, 9, 9}, RGB(245, 235, 225)), 8);
    EXPECT_EQ(At(4, 4), RGB(10, 20, 30));
    DrawFocusRect(hdc_, &r);
    EXPECT_EQ(Count(RECT{0, 0, 10, 10}, RGB(10, 20, 30)), 100);
}

TEST_F(SurfaceTest, RectangleFramesWithThePenAndFillsWithTheBrush) {
    Fill(RGB(255, 255, 255));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ old_pen = SelectObject(hdc_, pen), old_brush = SelectObject(hdc_, brush);
    Rectangle(hdc_, 2, 2, 8, 6);
    EXPECT_EQ(Count(RECT{0, 0, 10, 10}, RGB(255, 0, 0)), 2 * 6 + 2 * 2);
    EXPECT_EQ(Count(RECT{0, 0, 10, 10}, RGB(0, 0, 255)), 4 * 2);
    EXPECT_EQ(At(8, 6), RGB(255, 255, 255));  // right and bottom are outside
    // Without a pen the filled area is a pixel smaller each way.
    Fill(RGB(255, 255, 255));
    SelectObject(hdc_, GetStockObject(NULL_PEN));
    Rectangle(hdc_, 2, 2, 8, 6);
    EXPECT_EQ(Count(RECT{0, 0, 10, 10}, RGB(0, 0, 255)), 5 * 3);
    SelectObject(hdc_, old_pen);
    SelectObject(hdc_, old_brush);
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST_F(SurfaceTest, LinesStopBeforeTheirEndAndDotsLeaveGaps) {
    Fill(RGB(255, 255, 255));
    MoveTo(hdc_, 0, 0);
    LineTo(hdc_, 10, 0);
    EXPECT_EQ(Count(RECT{0, 0, 20, 1}, RGB(0, 0, 0)), 10);
    EXPECT_EQ(GetCurrentPosition(hdc_), static_cast<DWORD>(MAKELONG(10, 0)));
    LineTo(hdc_, 10, 5);
    EXPECT_EQ(Count(RECT{10, 0, 11, 10}, RGB(0, 0, 0)), 5);

    HPEN dots = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(hdc_, dots);
    SetBkMode(hdc_, TRANSPARENT);
    MoveTo(hdc_, 0, 10);
    LineTo(hdc_, 12, 10);
    EXPECT_EQ(Count(RECT{0, 10, 12, 11}, RGB(0, 0, 0)), 6);
    SetBkMode(hdc_, OPAQUE);
    SetBkColor(hdc_, RGB(0, 255, 0));
    MoveTo(hdc_, 0, 12);
    LineTo(hdc_, 12, 12);
    EXPECT_EQ(Count(RECT{0, 12, 12, 13}, RGB(0, 255, 0)), 6);
    SelectObject(hdc_, old);
    DeleteObject(dots);
}

TEST_F(SurfaceTest, XorPenDrawnTwiceRestores) {
    Fill(RGB(30, 60, 90));
    SetROP2(hdc_, R2_XORPEN);
    SelectObject(hdc_, GetStockObject(WHITE_PEN));
    MoveTo(hdc_, 0, 3);
    LineTo(hdc_, 20, 3);
    EXPECT_EQ(At(5, 3), RGB(225, 195, 165));
    MoveTo(hdc_, 0, 3);
    LineTo(hdc_, 20, 3);
    EXPECT_EQ(Count(RECT{0, 3, 20, 4}, RGB(30, 60, 90)), 20);
    SelectObject(hdc_, GetStockObject(BLACK_PEN));
}

TEST_F(SurfaceTest, EllipseIsFilledRoundAndSymmetric) {
    Fill(RGB(255, 255, 255));
    SelectObject(hdc_, GetStockObject(BLACK_BRUSH));
    Ellipse(hdc_, 0, 0, 21, 15);
    EXPECT_EQ(At(10, 7), RGB(0, 0, 0));
    EXPECT_EQ(At(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(At(20, 14), RGB(255, 255, 255));
    EXPECT_EQ(At(0, 7), RGB(0, 0, 0));
    EXPECT_EQ(At(10, 0), RGB(0, 0, 0));
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 21; ++x) ASSERT_EQ(At(x, y), At(20 - x, 14 - y)) << x << "," << y;
    SelectObject(hdc_, GetStockObject(WHITE_BRUSH));
}

TEST_F(SurfaceTest, PixelsOutsideTheClipAreInvalid) {
    EXPECT_EQ(SetPixel(hdc_, 3, 3, RGB(9, 8, 7)), RGB(9, 8, 7));
    EXPECT_EQ(GetPixel(hdc_, 3, 3), RGB(9, 8, 7));
    EXPECT_EQ(GetPixel(hdc_, -1, 3), CLR_INVALID);
    EXPECT_EQ(SetPixel(hdc_, kWidth, 0, RGB(1, 1, 1)), CLR_INVALID);
}

}  // namespace
