// Bitmaps and icons from file bytes: the DIB depths and row orders, icon
// masks and image choice, resources, stock icons, and damaged input.
#include <climits>

#include "gdi/dib.h"
#include "gdi/ico.h"
#include "gdi/icon_objects.h"
#include "gdi_fixture.h"
#include "kernel/module.h"
#include "kernel/resource_table.h"
#include "win16/resource.h"

namespace {

using namespace gdi_test;
using win16::gdi::DecodeBmpFile;
using win16::gdi::DecodeIconFile;
using win16::gdi::DecodePackedDib;

const std::vector<uint32_t> kTestPalette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080};

// 3 x 2 pixels, top-down, as palette indices.
const std::vector<uint32_t> kIndices = {1, 2, 3, 4, 5, 0};

struct DepthCase {
    int bpp;
    bool top_down;
};

TEST(DibTest, DecodesEveryDepthInEitherRowOrder) {
    for (const DepthCase c : {DepthCase{1, false}, DepthCase{4, false}, DepthCase{4, true}, DepthCase{8, false},
                              DepthCase{8, true}, DepthCase{24, false}, DepthCase{24, true}}) {
        std::vector<uint32_t> expected;
        for (uint32_t i : kIndices) expected.push_back(c.bpp == 1 ? (i & 1 ? 0xFF0000 : 0) : kTestPalette[i]);
        std::vector<uint32_t> pixels = kIndices;
        std::vector<uint32_t> palette = kTestPalette;
        if (c.bpp == 1) {
            for (auto& p : pixels) p &= 1;
            palette.resize(2);
        }
        if (c.bpp == 24) pixels = expected, palette.clear();
        const auto image = DecodePackedDib(PackedDib(3, 2, c.bpp, palette, pixels, c.top_down));
        ASSERT_TRUE(image) << c.bpp;
        EXPECT_EQ(image->width, 3);
        EXPECT_EQ(image->height, 2);
        EXPECT_EQ(image->pixels, expected) << c.bpp << (c.top_down ? " top-down" : " bottom-up");
    }
}

TEST(DibTest, FileHeaderOffsetLocatesTheBits) {
    Bytes dib = PackedDib(2, 1, 24, {}, {0x112233, 0x445566});
    Bytes file = {'B', 'M'};
    Put32(file, static_cast<uint32_t>(14 + 4 + dib.size()));
    Put32(file, 0);
    Put32(file, 14 + 40 + 4);  // bits after a 4-byte gap
    file.insert(file.end(), dib.begin(), dib.begin() + 40);
    file.insert(file.end(), {0xEE, 0xEE, 0xEE, 0xEE});
    file.insert(file.end(), dib.begin() + 40, dib.end());
    const auto image = DecodeBmpFile(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, (std::vector<uint32_t>{0x112233, 0x445566}));
}

TEST(DibTest, DamagedOrAbsurdBitmapsAreRefused) {
    const Bytes good = PackedDib(3, 2, 8, kTestPalette, kIndices);
    auto with = [&](size_t offset, uint32_t value, int bytes = 4) { return Patched(good, offset, value, bytes); };
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"truncated header", Bytes(good.begin(), good.begin() + 20)},
        {"truncated palette", Bytes(good.begin(), good.begin() + 50)},
        {"truncated bits", Bytes(good.begin(), good.end() - 1)},
        {"header size 39", with(0, 39)},
        {"header size huge", with(0, 0x7FFFFFFF)},
        {"zero width", with(4, 0)},
        {"negative width", with(4, static_cast<uint32_t>(-3))},
        {"huge width", with(4, 100000)},
        {"most negative height", with(8, static_cast<uint32_t>(INT_MIN))},
        {"wider than its bits", with(4, 16000)},
        {"too many pixels", Patched(with(4, 16384), 8, 16384)},
        {"two planes", with(12, 2, 2)},
        {"depth 7", with(14, 7, 2)},
        {"run-length compressed", with(16, 1)},
        {"palette of a billion", with(32, 1000000000)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(DecodePackedDib(c.bytes)) << c.what;
        EXPECT_EQ(win16::gdi::CreateBitmapFromPackedDib(c.bytes), 0) << c.what;
    }
    EXPECT_TRUE(DecodePackedDib(good));
    EXPECT_FALSE(DecodeBmpFile(good)) << "no BM header";
}

TEST_F(SurfaceTest, CreateDIBitmapTakesTheFormatOfTheDc) {
    const Bytes dib = PackedDib(3, 2, 4, kTestPalette, kIndices);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    const uint8_t* bits = dib.data() + 40 + 4 * kTestPalette.size();
    HBITMAP colour = CreateDIBitmap(hdc_, &info->bmiHeader, CBM_INIT, bits, info, DIB_RGB_COLORS);
    ASSERT_NE(colour, 0);
    HDC mem = CreateCompatibleDC(hdc_);
    HBITMAP mono = CreateDIBitmap(mem, &info->bmiHeader, CBM_INIT, bits, info, DIB_RGB_COLORS);
    BITMAP bm{};
    GetObject(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1) << "a fresh memory DC is monochrome";
    HGDIOBJ old = SelectObject(mem, colour);
    BitBlt(hdc_, 0, 0, 3, 2, mem, 0, 0, SRCCOPY);
    EXPECT_EQ(At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(At(2, 0), RGB(0, 0, 255));
    EXPECT_EQ(At(2, 1), RGB(0, 0, 0));
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(colour);
    DeleteObject(mono);
    EXPECT_EQ(CreateDIBitmap(hdc_, &info->bmiHeader, CBM_INIT, bits, info, DIB_PAL_COLORS), 0);
}

// A 32 x 32 16-colour icon: red, with the left half transparent and one
// inverting pixel (mask set, colour white) at (20, 5).
Bytes TestIcon() {
    std::vector<uint32_t> indices(32 * 32, 1);
    std::vector<uint8_t> mask(32 * 32, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x) mask[y * 32 + x] = 1, indices[y * 32 + x] = 0;
    mask[5 * 32 + 20] = 1;
    indices[5 * 32 + 20] = 4;
    return IcoFile({IconImage4(32, kTestPalette, indices, mask)});
}

class IconTest : public SurfaceTest {};

TEST_F(IconTest, DrawIconIsTransparentWhereTheMaskIsSet) {
    Fill(RGB(0, 0, 255));
    HICON icon = win16::gdi::CreateIconFromIcoFile(TestIcon());
    ASSERT_NE(icon, 0);
    EXPECT_TRUE(DrawIcon(hdc_, 2, 2, icon));
    EXPECT_EQ(Count(RECT{2, 2, 18, 34}, RGB(0, 0, 255)), 16 * 32) << "left half shows through";
    EXPECT_EQ(Count(RECT{18, 2, 34, 34}, RGB(255, 0, 0)), 16 * 32 - 1);
    EXPECT_EQ(At(22, 7), RGB(255, 255, 0)) << "mask set with white colour inverts the screen";
    EXPECT_EQ(At(1, 1), RGB(0, 0, 255));
    EXPECT_EQ(At(34, 34), RGB(0, 0, 255));
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
}

TEST_F(IconTest, PicksThe32PixelSixteenColourImage) {
    const std::vector<uint32_t> red(32 * 32, 1), green16(16 * 16, 2), blue32(32 * 32, 3);
    const std::vector<uint8_t> opaque32(32 * 32, 0), opaque16(16 * 16, 0);
    IcoImage mono32{32, 1, PackedDib(32, 32, 1, {0, 0xFFFFFF}, std::vector<uint32_t>(32 * 32, 1), false, 64,
                                     MaskRows(32, 32, opaque32))};
    const Bytes file = IcoFile({IconImage4(16, kTestPalette, green16, opaque16), mono32,
                                IconImage4(32, kTestPalette, blue32, opaque32)});
    const auto chosen = DecodeIconFile(file);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->image.width, 32);
    EXPECT_EQ(chosen->bits_per_pixel, 4);
    EXPECT_EQ(chosen->image.colours[0], 0x0000FFu);

    // With only a 16-pixel image, it is shown at 32 x 32.
    HICON small = win16::gdi::CreateIconFromIcoFile(IcoFile({IconImage4(16, kTestPalette, green16, opaque16)}));
    ASSERT_NE(small, 0);
    Fill(RGB(0, 0, 0));
    DrawIcon(hdc_, 0, 0, small);
    EXPECT_EQ(Count(RECT{0, 0, 32, 32}, RGB(0, 255, 0)), 32 * 32);
    DestroyIcon(small);
}

TEST(IconFileTest, DamagedIconsAreRefused) {
    const Bytes good = TestIcon();
    auto with = [&](size_t offset, uint32_t value, int bytes) { return Patched(good, offset, value, bytes); };
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"directory only", Bytes(good.begin(), good.begin() + 6)},
        {"no images", with(4, 0, 2)},
        {"wrong type", with(2, 3, 2)},
        {"image past the end", with(18, 0x7FFFFFF0, 4)},
        {"size past the end", with(14, 0xFFFFFFFF, 4)},
        {"mask cut off", Bytes(good.begin(), good.end() - 4)},
        {"bitmap file inside", with(22, 0x4D42, 2)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(DecodeIconFile(c.bytes)) << c.what;
        EXPECT_EQ(win16::gdi::CreateIconFromIcoFile(c.bytes), 0) << c.what;
    }
}

// The program's resources, as the resource compiler registers them.
class ResourceTest : public SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        icon_ = TestIcon();
        bitmap_ = PackedDib(2, 2, 24, {}, {0x010203, 0x040506, 0x070809, 0x0A0B0C});
        entries_[0] = win16::ResourceEntry{{14, nullptr}, {0, "FACE"}, icon_.data(), static_cast<DWORD>(icon_.size())};
        entries_[1] = win16::ResourceEntry{{2, nullptr}, {0, "GROUND"}, bitmap_.data(),
                                           static_cast<DWORD>(bitmap_.size())};
        registration_.emplace(entries_, 2);
    }
    void TearDown() override {
        registration_.reset();
        SurfaceTest::TearDown();
    }
    Bytes icon_, bitmap_;
    win16::ResourceEntry entries_[2];
    std::optional<win16::ResourceTableRegistration> registration_;
};

TEST_F(ResourceTest, LoadIconSharesOneHandleUntilEveryLoadIsDestroyed) {
    HICON a = LoadIcon(win16::kAppInstance, "face");
    HICON b = LoadIcon(win16::kAppInstance, "FACE");
    ASSERT_NE(a, 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(win16::gdi::LiveObjects().icons, before_.icons + 1);
    EXPECT_TRUE(DestroyIcon(a));
    EXPECT_TRUE(DrawIcon(hdc_, 0, 0, b)) << "still loaded once";
    EXPECT_TRUE(DestroyIcon(b));
    EXPECT_EQ(win16::gdi::LiveObjects().icons, before_.icons);
    EXPECT_EQ(LoadIcon(win16::kAppInstance, "NOSUCH"), 0);
    EXPECT_EQ(LoadIcon(win16::kAppInstance, "GROUND"), 0) << "a bitmap is no icon";
}

TEST_F(ResourceTest, LoadBitmapGivesANewBitmapEachTime) {
    HBITMAP a = LoadBitmap(win16::kAppInstance, "GROUND");
    HBITMAP b = LoadBitmap(win16::kAppInstance, "GROUND");
    ASSERT_NE(a, 0);
    EXPECT_NE(a, b);
    HDC mem = CreateCompatibleDC(hdc_);
    HGDIOBJ old = SelectObject(mem, a);
    BitBlt(hdc_, 0, 0, 2, 2, mem, 0, 0, SRCCOPY);
    EXPECT_EQ(At(0, 0), RGB(0x01, 0x02, 0x03));
    EXPECT_EQ(At(1, 1), RGB(0x0A, 0x0B, 0x0C));
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(a);
    DeleteObject(b);
    EXPECT_EQ(LoadBitmap(win16::kAppInstance, "FACE"), 0);
    EXPECT_EQ(LoadBitmap(0, "GROUND"), 0);
}

TEST_F(IconTest, StockIconsAreSharedAndLookTheirPart) {
    HICON stop = LoadIcon(0, IDI_HAND);
    ASSERT_NE(stop, 0);
    EXPECT_EQ(LoadIcon(0, IDI_HAND), stop);
    for (LPCSTR id : {IDI_APPLICATION, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) {
        EXPECT_NE(LoadIcon(0, id), 0);
        EXPECT_NE(LoadIcon(0, id), stop);
    }
    Fill(RGB(0, 128, 128));
    DrawIcon(hdc_, 0, 0, stop);
    EXPECT_GT(Count(RECT{0, 0, 32, 32}, RGB(255, 0, 0)), 200) << "a red disc";
    EXPECT_GT(Count(RECT{0, 0, 32, 32}, RGB(255, 255, 255)), 40) << "with a white cross";
    EXPECT_EQ(At(0, 0), RGB(0, 128, 128)) << "corners transparent";
    DrawIcon(hdc_, 32, 0, LoadIcon(0, IDI_EXCLAMATION));
    EXPECT_GT(Count(RECT{32, 0, 64, 32}, RGB(255, 255, 0)), 200);
    EXPECT_TRUE(DestroyIcon(stop));
    EXPECT_TRUE(DrawIcon(hdc_, 0, 0, stop)) << "stock icons survive DestroyIcon";
    EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(1)), 0);
}

TEST(CursorTest, StockCursorsAreDistinctShapes) {
    const auto* arrow = win16::gdi::FindCursor(LoadCursor(0, IDC_ARROW));
    const auto* beam = win16::gdi::FindCursor(LoadCursor(0, IDC_IBEAM));
    ASSERT_TRUE(arrow && beam);
    EXPECT_EQ(arrow->shape, win16::gdi::CursorShape::Arrow);
    EXPECT_EQ(beam->shape, win16::gdi::CursorShape::IBeam);
    EXPECT_EQ(LoadCursor(0, IDC_ARROW), LoadCursor(0, IDC_ARROW));
    EXPECT_EQ(LoadCursor(0, MAKEINTRESOURCE(5)), 0);
}

}  // namespace
