// Text: colours and background modes, extents against the pixels drawn,
// metrics of the fonts programs ask for, Japanese text, DrawText layout.
#include <cstring>

#include "gdi/font_mapper.h"
#include "gdi/font_rasterizer.h"
#include "gdi_fixture.h"

namespace {

using gdi_test::SurfaceTest;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The columns and rows that hold a pixel of colour c.
RECT InkBox(const win16::gdi::Surface& s, COLORREF c) {
    RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    const uint32_t p = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.At(x, y) == p) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

TEST(FontMapperTest, NamesPitchAndCharacterSetChooseTheFace) {
    using win16::gdi::FontClass;
    struct Case {
        const char* face;
        BYTE charset;
        BYTE pitch_family;
        FontClass expected;
    };
    const Case cases[] = {
        {"System", ANSI_CHARSET, VARIABLE_PITCH, FontClass::Gothic},
        {"helv", ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, FontClass::Sans},
        {"Helv", ANSI_CHARSET, FIXED_PITCH | FF_SWISS, FontClass::Mono},  // pitch outweighs the name
        {"Tms Rmn", ANSI_CHARSET, 0, FontClass::Serif},
        {"Tms Rmn", SHIFTJIS_CHARSET, 0, FontClass::Mincho},  // a Latin face cannot show kana
        {"Courier New", ANSI_CHARSET, 0, FontClass::Mono},
        // ＭＳ 明朝 and ＭＳ Ｐゴシック
        {"\x82\x6C\x82\x72 \x96\xBE\x92\xA9", SHIFTJIS_CHARSET, 0, FontClass::Mincho},
        {"\x82\x6C\x82\x72 \x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E", ANSI_CHARSET, 0, FontClass::Gothic},
        {"", ANSI_CHARSET, FF_ROMAN, FontClass::Serif},
        {"Nonesuch", SHIFTJIS_CHARSET, FF_SWISS, FontClass::Gothic},
        {"Nonesuch", ANSI_CHARSET, FF_MODERN, FontClass::Mono},
    };
    for (const Case& c : cases) {
        LOGFONT lf{};
        lf.lfCharSet = c.charset;
        lf.lfPitchAndFamily = c.pitch_family;
        std::strcpy(lf.lfFaceName, c.face);
        EXPECT_EQ(win16::gdi::MapLogFont(lf).font_class, c.expected) << c.face << " " << int(c.charset);
    }
    LOGFONT bold{};
    bold.lfWeight = FW_SEMIBOLD;
    EXPECT_TRUE(win16::gdi::MapLogFont(bold).bold);
}

class TextTest : public SurfaceTest {
protected:
    HFONT Select(HFONT f) {
        font_ = f;
        old_font_ = SelectObject(hdc_, f);
        return f;
    }
    void TearDown() override {
        if (font_) {
            SelectObject(hdc_, old_font_);
            DeleteObject(font_);
        }
        SurfaceTest::TearDown();
    }
    // "Helv" 10 pixels high, 8 wide, fixed pitch: digits for inside an icon.
    HFONT TimeFont() {
        return CreateFont(-10, 8, 0, 0, 400, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FIXED_PITCH | FF_SWISS, "Helv");
    }
    HFONT font_ = 0;
    HGDIOBJ old_font_ = 0;
};

TEST_F(TextTest, OpaqueTextFillsItsExtentTransparentTextOnlyInks) {
    Fill(RGB(0, 128, 0));
    const char* text = "Hello";
    const DWORD extent = GetTextExtent(hdc_, text, 5);
    const int cx = LOWORD(extent), cy = HIWORD(extent);
    ASSERT_GT(cx, 10);
    SetTextColor(hdc_, RGB(255, 0, 0));
    SetBkColor(hdc_, RGB(0, 0, 255));
    ASSERT_TRUE(TextOut(hdc_, 3, 4, text, 5));
    // Opaque: the whole cell is background or ink, nothing else.
    const int blue = Count(RECT{3, 4, 3 + cx, 4 + cy}, RGB(0, 0, 255));
    const int red = Count(RECT{3, 4, 3 + cx, 4 + cy}, RGB(255, 0, 0));
    EXPECT_GT(red, 10);
    EXPECT_EQ(blue + red, cx * cy);
    EXPECT_EQ(At(2, 4), RGB(0, 128, 0));
    EXPECT_EQ(At(3 + cx, 4), RGB(0, 128, 0));

    Fill(RGB(0, 128, 0));
    SetBkMode(hdc_, TRANSPARENT);
    TextOut(hdc_, 3, 4, text, 5);
    EXPECT_EQ(Count(RECT{0, 0, kWidth, kHeight}, RGB(0, 0, 255)), 0);
    EXPECT_EQ(Count(RECT{0, 0, kWidth, kHeight}, RGB(255, 0, 0)), red) << "the same glyphs";
    const RECT ink = InkBox(surface_, RGB(255, 0, 0));
    EXPECT_GE(ink.left, 3);
    EXPECT_LE(ink.right, 3 + cx);
    EXPECT_GE(ink.top, 4);
    EXPECT_LE(ink.bottom, 4 + cy);
}

TEST_F(TextTest, ExtentGrowsWithTheTextAndMatchesGetTextExtentPoint) {
    SIZE one, two;
    ASSERT_TRUE(GetTextExtentPoint(hdc_, "ab", 2, &one));
    ASSERT_TRUE(GetTextExtentPoint(hdc_, "abab", 4, &two));
    EXPECT_EQ(two.cx, 2 * one.cx);
    EXPECT_EQ(GetTextExtent(hdc_, "ab", 2), static_cast<DWORD>(MAKELONG(one.cx, one.cy)));
    EXPECT_EQ(LOWORD(GetTextExtent(hdc_, "", 0)), 0);
    EXPECT_FALSE(TextOut(hdc_, 0, 0, "x", -1));
}

TEST_F(TextTest, SystemFontIsAJapaneseGothicOnAnEightByHalfWidthGrid) {
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(hdc_, &tm));
    EXPECT_EQ(tm.tmAveCharWidth, 8);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_GE(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "fixed pitch has the bit clear";
    // "あいう" in code page 932: three full-width characters.
    const char* kana = "\x82\xA0\x82\xA2\x82\xA4";
    EXPECT_EQ(LOWORD(GetTextExtent(hdc_, kana, 6)), 3 * 16);
    EXPECT_EQ(LOWORD(GetTextExtent(hdc_, "abc", 3)), 3 * 8);
    EXPECT_EQ(tm.tmMaxCharWidth, 16);
}

TEST_F(TextTest, JapaneseTextRendersInk) {
    Fill(kWhite);
    SetBkMode(hdc_, TRANSPARENT);
    const char* text = "\x8E\x9E\x8D\x8F";  // 時刻
    TextOut(hdc_, 0, 0, text, 4);
    const int ink = Count(RECT{0, 0, 32, 20}, kBlack);
    EXPECT_GT(ink, 40);
    EXPECT_GT(Count(RECT{16, 0, 32, 20}, kBlack), 15) << "the second character is drawn too";
}

// The middle dot of "Nozo Clock･S" in the icon title's 12-pixel Gothic is a
// dot, as wide as it is high, not a dash.
TEST_F(TextTest, ASmallMiddleDotStaysADot) {
    for (int height : {-12, -16}) {
        SCOPED_TRACE(height);
        Select(CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "System"));
        for (const char* dot : {"\xA5", "\x81\x45"}) {  // half-width and full-width
            Fill(kWhite);
            SetBkMode(hdc_, TRANSPARENT);
            TextOut(hdc_, 0, 0, dot, static_cast<int>(strlen(dot)));
            const RECT ink = InkBox(surface_, kBlack);
            EXPECT_EQ(ink.right - ink.left, ink.bottom - ink.top) << strlen(dot) << " bytes";
        }
        SelectObject(hdc_, old_font_);
        DeleteObject(font_);
        font_ = 0;
    }
}

TEST_F(TextTest, TimeFontIsFixedPitchAtTheAskedWidth) {
    Select(TimeFont());
    TEXTMETRIC tm;
    GetTextMetrics(hdc_, &tm);
    EXPECT_EQ(tm.tmAveCharWidth, 8);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 10);
    EXPECT_EQ(LOWORD(GetTextExtent(hdc_, "12:34", 5)), LOWORD(GetTextExtent(hdc_, "00:00", 5)));
    EXPECT_EQ(LOWORD(GetTextExtent(hdc_, "1", 1)), LOWORD(GetTextExtent(hdc_, ":", 1)));
    char face[LF_FACESIZE];
    EXPECT_EQ(GetTextFace(hdc_, sizeof face, face), 4);
    EXPECT_STREQ(face, "Helv");
}

TEST_F(TextTest, HeightSignsAndPitchFollowWindows) {
    struct Case {
        const char* face;
        BYTE pitch_family;
        bool fixed;
    };
    for (const Case c : {Case{"System", FIXED_PITCH, true}, Case{"Helv", VARIABLE_PITCH | FF_SWISS, false},
                         Case{"Tms Rmn", VARIABLE_PITCH | FF_ROMAN, false}, Case{"Courier", FIXED_PITCH, true},
                         Case{"Helv", FIXED_PITCH | FF_SWISS, true}}) {
        for (int height : {-20, 20, -11, 13}) {
            HFONT f = CreateFont(height, 0, 0, 0, 400, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, c.pitch_family, c.face);
            HGDIOBJ old = SelectObject(hdc_, f);
            TEXTMETRIC tm;
            GetTextMetrics(hdc_, &tm);
            if (height > 0) EXPECT_EQ(tm.tmHeight, height) << c.face << " cell " << height;
            else EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -height) << c.face << " character " << height;
            const int i = LOWORD(GetTextExtent(hdc_, "i", 1)), w = LOWORD(GetTextExtent(hdc_, "W", 1));
            EXPECT_EQ(i == w, c.fixed) << c.face << " " << height;
            EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, c.fixed) << c.face;
            SelectObject(hdc_, old);
            DeleteObject(f);
        }
    }
}

TEST_F(TextTest, OutlinedDigitsAsTheIconDrawsThem) {
    Select(TimeFont());
    Fill(RGB(192, 192, 192));
    SetBkMode(hdc_, TRANSPARENT);
    SetTextColor(hdc_, kBlack);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy) TextOut(hdc_, 5 + dx, 5 + dy, "08:15", 5);
    SetTextColor(hdc_, kWhite);
    TextOut(hdc_, 5, 5, "08:15", 5);
    const int white = Count(RECT{0, 0, kWidth, kHeight}, kWhite);
    EXPECT_GT(white, 20);
    // Every white pixel is ringed by black or white: the outline is closed.
    for (int y = 1; y < kHeight - 1; ++y)
        for (int x = 1; x < kWidth - 1; ++x) {
            if (At(x, y) != kWhite) continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    ASSERT_NE(At(x + dx, y + dy), RGB(192, 192, 192)) << x << "," << y;
        }
}

TEST_F(TextTest, BoldAndUnderlineChangeThePixels) {
    LOGFONT lf{};
    lf.lfHeight = -14;
    std::strcpy(lf.lfFaceName, "Helv");
    HFONT plain = CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    lf.lfUnderline = TRUE;
    HFONT bold = CreateFontIndirect(&lf);
    auto ink = [&](HFONT f) {
        Fill(kWhite);
        HGDIOBJ old = SelectObject(hdc_, f);
        TextOut(hdc_, 0, 0, "Il", 2);
        SelectObject(hdc_, old);
        return Count(RECT{0, 0, kWidth, kHeight}, kBlack);
    };
    const int thin = ink(plain);
    EXPECT_GT(ink(bold), thin + 10);
    LOGFONT back{};
    EXPECT_EQ(GetObject(bold, sizeof back, &back), static_cast<int>(sizeof back));
    EXPECT_EQ(back.lfWeight, FW_BOLD);
    DeleteObject(plain);
    DeleteObject(bold);
}

// Layout does not depend on the installed faces: the box faces have half
// and whole em widths.
class DrawTextTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        win16::gdi::SetFontRasterizer(win16::gdi::CreateBoxRasterizer());
        TEXTMETRIC tm;
        GetTextMetrics(hdc_, &tm);
        line_ = tm.tmHeight;
        narrow_ = LOWORD(GetTextExtent(hdc_, "a", 1));
    }
    void TearDown() override {
        win16::gdi::SetFontRasterizer(nullptr);
        TextTest::TearDown();
    }
    int line_ = 0, narrow_ = 0;
};

TEST_F(DrawTextTest, CentresASingleLine) {
    Fill(kWhite);
    RECT r{0, 0, 60, 40};
    const int h = DrawText(hdc_, "abcd", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const int w = 4 * narrow_;
    const int top = (40 - line_) / 2;
    EXPECT_EQ(h, top + line_);
    const RECT ink = InkBox(surface_, kBlack);
    EXPECT_GE(ink.left, (60 - w) / 2);
    EXPECT_LE(ink.right, (60 - w) / 2 + w);
    EXPECT_GE(ink.top, top);
    EXPECT_LE(ink.bottom, top + line_);
}

TEST_F(DrawTextTest, CalcRectMeasuresWrappedLinesAndDrawsNothing) {
    Fill(kWhite);
    RECT r{0, 0, 5 * narrow_, 0};
    const int h = DrawText(hdc_, "ab cd ef", -1, &r, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(h, 2 * line_) << "\"ab cd\" fits, \"ef\" wraps";
    EXPECT_EQ(r.bottom, 2 * line_);
    EXPECT_EQ(Count(RECT{0, 0, kWidth, kHeight}, kBlack), 0);
    RECT one{0, 0, 100, 0};
    DrawText(hdc_, "abc", -1, &one, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(one.right, 3 * narrow_);
    EXPECT_EQ(one.bottom, line_);
}

TEST_F(DrawTextTest, JapaneseWrapsBetweenCharactersButNotBeforeClosingMarks) {
    // "あいうえ。" is five full-width characters; four fit on a line of
    // 4.5 ems, but the full stop may not start a line, so "え。" wraps.
    const char* text = "\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x81\x42";
    const int em = 2 * narrow_;
    RECT r{0, 0, 4 * em + em / 2, 0};
    EXPECT_EQ(DrawText(hdc_, text, -1, &r, DT_WORDBREAK | DT_CALCRECT), 2 * line_);
    RECT wide{0, 0, 5 * em, 0};
    EXPECT_EQ(DrawText(hdc_, text, -1, &wide, DT_WORDBREAK | DT_CALCRECT), line_);
    // A long unbroken word is split where it runs out of room.
    RECT narrow{0, 0, 3 * narrow_, 0};
    EXPECT_EQ(DrawText(hdc_, "abcdefg", -1, &narrow, DT_WORDBREAK | DT_CALCRECT), 3 * line_);
}

TEST_F(DrawTextTest, PrefixUnderlinesTheNextCharacterOnly) {
    RECT r{0, 0, 60, 30};
    RECT measured = r;
    DrawText(hdc_, "&ab", -1, &measured, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(measured.right, 2 * narrow_) << "the '&' takes no room";
    measured = r;
    DrawText(hdc_, "a&&b", -1, &measured, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(measured.right, 3 * narrow_) << "\"&&\" shows one '&'";
    measured = r;
    DrawText(hdc_, "&ab", -1, &measured, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(measured.right, 3 * narrow_);

    Fill(kWhite);
    SetTextColor(hdc_, RGB(255, 0, 0));
    DrawText(hdc_, "&ab", -1, &r, DT_SINGLELINE);
    // Below the boxes' baseline only the underline has ink, under 'a'.
    TEXTMETRIC tm;
    GetTextMetrics(hdc_, &tm);
    const RECT below{0, tm.tmAscent, 60, tm.tmHeight};
    EXPECT_GT(Count(below, RGB(255, 0, 0)), 0);
    EXPECT_EQ(Count(RECT{narrow_, tm.tmAscent, 60, tm.tmHeight}, RGB(255, 0, 0)), 0);
}

TEST_F(DrawTextTest, ClipsToTheRectangleUnlessToldNotTo) {
    Fill(kWhite);
    RECT r{0, 0, 2 * narrow_, line_};
    DrawText(hdc_, "abcdef", -1, &r, DT_SINGLELINE);
    EXPECT_EQ(Count(RECT{2 * narrow_, 0, kWidth, kHeight}, kBlack), 0);
    DrawText(hdc_, "abcdef", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(Count(RECT{2 * narrow_, 0, kWidth, kHeight}, kBlack), 0);
}

TEST_F(DrawTextTest, ExtTextOutOpaqueRectangleAndClip) {
    Fill(kWhite);
    SetBkColor(hdc_, RGB(0, 0, 255));
    RECT r{4, 4, 20, 10};
    ExtTextOut(hdc_, 4, 4, ETO_OPAQUE | ETO_CLIPPED, &r, "abcdefgh", 8, nullptr);
    EXPECT_EQ(At(19, 5), RGB(0, 0, 255)) << "the rectangle is filled";
    EXPECT_EQ(Count(RECT{0, 10, kWidth, kHeight}, kBlack), 0) << "nothing below the clip";
    EXPECT_EQ(Count(RECT{20, 0, kWidth, kHeight}, kBlack), 0) << "nothing right of it";
    const int dx[3] = {10, 10, 10};
    Fill(kWhite);
    SetBkMode(hdc_, TRANSPARENT);
    ExtTextOut(hdc_, 0, 20, 0, nullptr, "aaa", 3, dx);
    const RECT ink = InkBox(surface_, kBlack);
    EXPECT_GE(ink.right, 21) << "spaced out by the advances given";
}

TEST_F(DrawTextTest, TextAlignmentMovesTheReferencePoint) {
    Fill(kWhite);
    SetTextAlign(hdc_, TA_RIGHT | TA_BASELINE);
    TEXTMETRIC tm;
    GetTextMetrics(hdc_, &tm);
    SetBkColor(hdc_, RGB(0, 255, 0));
    TextOut(hdc_, 40, 20, "ab", 2);
    const RECT cell = InkBox(surface_, RGB(0, 255, 0));
    EXPECT_EQ(cell.right, 40);
    EXPECT_EQ(cell.top, 20 - tm.tmAscent);
    SetTextAlign(hdc_, TA_UPDATECP);
    MoveTo(hdc_, 5, 30);
    TextOut(hdc_, 0, 0, "ab", 2);
    EXPECT_EQ(LOWORD(GetCurrentPosition(hdc_)), 5 + 2 * narrow_);
}

// Counts the faces opened: each realization of a font opens one.
class CountingRasterizer : public win16::gdi::FontRasterizer {
public:
    explicit CountingRasterizer(int* opened) : boxes_(win16::gdi::CreateBoxRasterizer()), opened_(opened) {}
    std::shared_ptr<win16::gdi::FontFace> OpenFace(const win16::gdi::FaceRequest& request) override {
        ++*opened_;
        return boxes_->OpenFace(request);
    }

private:
    std::unique_ptr<win16::gdi::FontRasterizer> boxes_;
    int* opened_;
};

// A font created, drawn with and deleted on every paint is realized once,
// while a run of other fonts in between pushes the oldest out; the metrics
// stay the same either way.
TEST_F(TextTest, AFontDeletedAfterEachPaintIsRealizedOnce) {
    int opened = 0;
    win16::gdi::SetFontRasterizer(std::make_unique<CountingRasterizer>(&opened));
    auto paint = [&](int height) {
        HFONT f = CreateFont(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, "Helv");
        HGDIOBJ old = SelectObject(hdc_, f);
        TEXTMETRIC tm;
        GetTextMetrics(hdc_, &tm);
        TextOut(hdc_, 0, 0, "12:34", 5);
        SelectObject(hdc_, old);
        DeleteObject(f);
        return tm.tmHeight;
    };
    const int first = paint(12);
    const int opened_once = opened;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(paint(12), first);
    EXPECT_EQ(opened, opened_once);

    for (int height = 20; height < 40; ++height) paint(height);
    const int before = opened;
    EXPECT_EQ(paint(12), first);
    EXPECT_GT(opened, before);
    win16::gdi::SetFontRasterizer(nullptr);
}

}  // namespace
