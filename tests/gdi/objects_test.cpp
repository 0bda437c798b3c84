// Object lifetimes: counts back to zero, deleting selected objects,
// SaveDC/RestoreDC, bitmaps in one DC only, DCs outliving their surface,
// handles given out again.
#include <algorithm>
#include <climits>
#include <map>

#include "gdi/objects.h"
#include "gdi/surface_dc.h"
#include "gdi_fixture.h"

namespace {

using gdi_test::SurfaceTest;
using win16::gdi::LiveObjects;

TEST(ObjectCountTest, EveryKindIsCountedAndReturnsToZeroAfterDeletes) {
    const auto before = LiveObjects();
    HPEN pen = CreatePen(PS_DASH, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(0, 0, 0));
    HFONT font = CreateFont(-12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
    HBITMAP bmp = CreateBitmap(8, 8, 1, 1, nullptr);
    HBRUSH pattern = CreatePatternBrush(bmp);
    HRGN rgn = CreateRectRgn(0, 0, 5, 5);
    HDC mem = CreateCompatibleDC(0);
    const auto during = LiveObjects();
    EXPECT_EQ(during.pens, before.pens + 1);
    EXPECT_EQ(during.brushes, before.brushes + 3);
    EXPECT_EQ(during.fonts, before.fonts + 1);
    EXPECT_EQ(during.bitmaps, before.bitmaps + 1);
    EXPECT_EQ(during.regions, before.regions + 1);
    EXPECT_EQ(during.memory_dcs, before.memory_dcs + 1);
    EXPECT_EQ(during.Total(), before.Total() + 8);
    for (HGDIOBJ h : {static_cast<HGDIOBJ>(pen), brush, hatch, font, bmp, pattern, rgn}) EXPECT_TRUE(DeleteObject(h));
    EXPECT_FALSE(DeleteObject(mem)) << "a DC is ended with DeleteDC";
    EXPECT_TRUE(DeleteDC(mem));
    EXPECT_EQ(LiveObjects(), before);
    EXPECT_FALSE(DeleteObject(pen)) << "already gone";
}

TEST_F(SurfaceTest, SelectedObjectsCannotBeDeletedUntilDeselected) {
    HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
    HGDIOBJ old = SelectObject(hdc_, brush);
    EXPECT_EQ(old, GetStockObject(WHITE_BRUSH));
    EXPECT_FALSE(DeleteObject(brush));
    RECT r{0, 0, 2, 2};
    FillRect(hdc_, &r, brush);
    EXPECT_EQ(At(1, 1), RGB(1, 1, 1)) << "the brush survived";
    SelectObject(hdc_, old);
    EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(SurfaceTest, StockObjectsSurviveDeleteObject) {
    HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    EXPECT_TRUE(DeleteObject(black));
    RECT r{0, 0, 2, 2};
    FillRect(hdc_, &r, static_cast<HBRUSH>(black));
    EXPECT_EQ(At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetStockObject(HOLLOW_BRUSH), GetStockObject(NULL_BRUSH));
    EXPECT_EQ(GetStockObject(9), 0);
    EXPECT_EQ(GetStockObject(99), 0);
    LOGPEN lp{};
    EXPECT_EQ(GetObject(GetStockObject(WHITE_PEN), sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnColor, RGB(255, 255, 255));
}

TEST_F(SurfaceTest, RestoreDcPutsBackObjectsAndAttributesAndHoldsThemMeanwhile) {
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(hdc_, red);
    SetTextColor(hdc_, RGB(1, 2, 3));
    const int level = SaveDC(hdc_);
    EXPECT_EQ(level, 1);
    SelectObject(hdc_, GetStockObject(BLACK_PEN));
    SetTextColor(hdc_, RGB(9, 9, 9));
    EXPECT_FALSE(DeleteObject(red)) << "the saved state still holds it";
    EXPECT_EQ(SaveDC(hdc_), 2);
    EXPECT_TRUE(RestoreDC(hdc_, -2));
    EXPECT_EQ(GetTextColor(hdc_), RGB(1, 2, 3));
    EXPECT_FALSE(RestoreDC(hdc_, 1)) << "that level is used up";
    MoveTo(hdc_, 0, 0);
    LineTo(hdc_, 3, 0);
    EXPECT_EQ(At(1, 0), RGB(255, 0, 0));
    SelectObject(hdc_, old);
    EXPECT_TRUE(DeleteObject(red));
}

TEST(BitmapSelectionTest, ABitmapLivesInOneMemoryDcAtATime) {
    const auto before = LiveObjects();
    HDC a = CreateCompatibleDC(0), b = CreateCompatibleDC(0);
    HBITMAP bmp = CreateBitmap(4, 4, 1, 32, nullptr);
    HGDIOBJ old_a = SelectObject(a, bmp);
    EXPECT_NE(old_a, 0);
    EXPECT_EQ(SelectObject(b, bmp), 0);
    EXPECT_FALSE(DeleteObject(bmp));
    SelectObject(a, old_a);
    EXPECT_NE(SelectObject(b, bmp), 0);
    DeleteDC(b);  // deleting the DC lets go of the bitmap
    EXPECT_TRUE(DeleteObject(bmp));
    DeleteDC(a);
    EXPECT_EQ(LiveObjects(), before);
}

TEST(SurfaceDcTest, WindowDcsAreReleasedNotDeletedAndOutliveTheirSurface) {
    const auto before = LiveObjects();
    HDC hdc;
    {
        win16::gdi::Surface surface(10, 10);
        hdc = win16::gdi::CreateSurfaceDC(surface, POINT{0, 0}, surface.Bounds());
        EXPECT_EQ(LiveObjects().surface_dcs, before.surface_dcs + 1);
        EXPECT_FALSE(DeleteDC(hdc));
        EXPECT_EQ(win16::gdi::SurfaceOfDC(hdc), &surface);
        win16::gdi::SetDCWindow(hdc, 0x1234);
        EXPECT_EQ(win16::gdi::DCWindow(hdc), 0x1234);
    }
    // The window went away first: drawing does nothing, harmlessly.
    EXPECT_EQ(win16::gdi::SurfaceOfDC(hdc), nullptr);
    EXPECT_TRUE(PatBlt(hdc, 0, 0, 5, 5, BLACKNESS));
    EXPECT_EQ(GetPixel(hdc, 0, 0), CLR_INVALID);
    EXPECT_TRUE(win16::gdi::ReleaseSurfaceDC(hdc));
    EXPECT_FALSE(win16::gdi::ReleaseSurfaceDC(hdc));
    EXPECT_EQ(LiveObjects(), before);
}

// A released window DC's object is used again for the next one: nothing it
// held or was set to may reach the next DC, and the handle is a new one.
TEST(SurfaceDcTest, TheNextWindowDcStartsAsNewWhateverTheLastWasLeftHolding) {
    const auto before = LiveObjects();
    win16::gdi::Surface first(10, 10), second(20, 20);
    const HDC old = win16::gdi::CreateSurfaceDC(first, POINT{1, 1}, first.Bounds());
    const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    const HPEN pen = CreatePen(PS_SOLID, 1, RGB(4, 5, 6));
    SelectObject(old, brush);
    SaveDC(old);
    SelectObject(old, pen);
    SetBkMode(old, TRANSPARENT);
    SetTextColor(old, RGB(7, 8, 9));
    SetWindowOrg(old, 5, 5);
    IntersectClipRect(old, 0, 0, 2, 2);
    win16::gdi::SetDCWindow(old, 0x1234);
    EXPECT_TRUE(win16::gdi::ReleaseSurfaceDC(old));
    EXPECT_EQ(first.AttachedDCs(), 0);
    EXPECT_TRUE(DeleteObject(brush)) << "the saved state let go of the brush";
    EXPECT_TRUE(DeleteObject(pen));

    const HDC next = win16::gdi::CreateSurfaceDC(second, POINT{2, 3}, RECT{2, 3, 12, 13});
    EXPECT_NE(next, old);
    EXPECT_FALSE(win16::gdi::ReleaseSurfaceDC(old)) << "the old handle stays dead";
    EXPECT_EQ(win16::gdi::SurfaceOfDC(next), &second);
    EXPECT_EQ(second.AttachedDCs(), 1);
    EXPECT_EQ(win16::gdi::DCWindow(next), 0);
    EXPECT_EQ(GetBkMode(next), OPAQUE);
    EXPECT_EQ(GetTextColor(next), RGB(0, 0, 0));
    EXPECT_EQ(GetWindowOrg(next), 0u);
    RECT box{};
    GetClipBox(next, &box);
    EXPECT_EQ(box.right - box.left, 10);
    EXPECT_EQ(box.bottom - box.top, 10);
    EXPECT_FALSE(RestoreDC(next, -1)) << "no saved state came along";
    EXPECT_EQ(SelectObject(next, GetStockObject(WHITE_PEN)), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(next, GetStockObject(BLACK_BRUSH)), GetStockObject(WHITE_BRUSH));
    PatBlt(next, 0, 0, 1, 1, PATCOPY);
    EXPECT_EQ(second.Row(3)[2] & 0xFFFFFF, 0u) << "drawn at the new origin";
    EXPECT_TRUE(win16::gdi::ReleaseSurfaceDC(next));
    EXPECT_EQ(second.AttachedDCs(), 0);
    EXPECT_EQ(LiveObjects(), before);
}

// An idle clock makes and ends a window DC every second, all day long.
TEST(ObjectHandleTest, AFreedHandleComesBackOnlyLongAfterAndTheTableStaysBounded) {
    constexpr size_t kept = win16::gdi::ObjectTable::kFreedHandlesKept;
    constexpr int kMade = 5 * static_cast<int>(kept);
    std::map<HGDIOBJ, int> last_made;
    int closest = kMade;
    for (int i = 0; i < kMade; ++i) {
        const HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
        ASSERT_NE(pen, 0);
        if (const auto it = last_made.find(pen); it != last_made.end()) closest = std::min(closest, i - it->second);
        last_made[pen] = i;
        ASSERT_TRUE(DeleteObject(pen));
    }
    EXPECT_GT(closest, static_cast<int>(kept)) << "a handle came back too soon";
    EXPECT_LE(last_made.size(), 2 * kept + 2) << "the table grew with every object made";
}

TEST(BadHandleTest, UnknownHandlesFailQuietly) {
    const HDC bogus = 0x4444;
    EXPECT_FALSE(BitBlt(bogus, 0, 0, 1, 1, bogus, 0, 0, SRCCOPY));
    EXPECT_EQ(SelectObject(bogus, GetStockObject(BLACK_PEN)), 0);
    EXPECT_EQ(SetBkMode(bogus, OPAQUE), 0);
    EXPECT_EQ(GetTextExtent(bogus, "a", 1), 0u);
    EXPECT_FALSE(DrawIcon(bogus, 0, 0, 0));
    EXPECT_EQ(CreateCompatibleDC(bogus), 0);
    EXPECT_EQ(CreatePatternBrush(0), 0);
    EXPECT_EQ(CreateBitmap(0, 5, 1, 1, nullptr), 0);
    EXPECT_EQ(CreateBitmap(100000, 100000, 1, 32, nullptr), 0);
}

TEST_F(SurfaceTest, FarOffCoordinatesDrawOnlyWhatIsVisible) {
    Fill(RGB(255, 255, 255));
    SelectObject(hdc_, GetStockObject(BLACK_BRUSH));
    EXPECT_TRUE(PatBlt(hdc_, INT_MAX - 5, 0, INT_MAX, 10, BLACKNESS));
    EXPECT_TRUE(Ellipse(hdc_, -1000000000, -1000000000, 1000000000, 1000000000));
    EXPECT_EQ(At(kWidth / 2, kHeight / 2), RGB(0, 0, 0)) << "the middle of a huge ellipse is filled";
    Fill(RGB(255, 255, 255));
    MoveTo(hdc_, -1000000000, 5);
    LineTo(hdc_, 1000000000, 5);
    EXPECT_EQ(Count(RECT{0, 5, kWidth, 6}, RGB(0, 0, 0)), kWidth);
    EXPECT_EQ(Count(RECT{0, 0, kWidth, 5}, RGB(0, 0, 0)), 0);
    EXPECT_TRUE(StretchBlt(hdc_, 0, 0, INT_MAX, INT_MIN, hdc_, 0, 0, 3, 3, SRCCOPY));
    SelectObject(hdc_, GetStockObject(WHITE_BRUSH));
}

}  // namespace
