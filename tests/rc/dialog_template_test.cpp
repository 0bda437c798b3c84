// The dialog templates of the fixture, read back through FindResource: one
// small dialog byte for byte, and the classic styles of every control
// statement.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/module.h"
#include "win16/resource.h"

namespace {

using win16::kAppInstance;

std::vector<uint8_t> Template(LPCSTR name) {
    const HRSRC found = FindResource(kAppInstance, name, RT_DIALOG);
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(kAppInstance, found)));
    if (data == nullptr) return {};
    return std::vector<uint8_t>(data, data + SizeofResource(kAppInstance, found));
}

TEST(DialogTemplate, SmallDialogIsLaidOutByteForByte) {
    const std::vector<uint8_t> expected = {
        0xC0, 0x00, 0xC8, 0x80,              // DS_MODALFRAME|DS_SETFONT|WS_POPUP|WS_CAPTION|WS_SYSMENU
        4,                                   // items
        10, 0, 20, 0, 100, 0, 50, 0,         // x, y, cx, cy
        0,                                   // no menu
        0,                                   // default class
        0x90, 0xDD, 0x92, 0xE8, 0,           // caption 設定
        9, 0, 'H', 'e', 'l', 'v', 0,         // FONT 9, "Helv"
        // DEFPUSHBUTTON "OK", IDOK, 5, 30, 40, 14
        5, 0, 30, 0, 40, 0, 14, 0, 1, 0, 0x01, 0x00, 0x01, 0x50, 0x80, 'O', 'K', 0, 0,
        // CONTROL "", -1, "static", SS_BLACKRECT, 0, 25, 100, 1
        0, 0, 25, 0, 100, 0, 1, 0, 0xFF, 0xFF, 0x04, 0x00, 0x00, 0x50, 0x82, 0, 0,
        // ICON FACE, 271, 8, 4
        8, 0, 4, 0, 0, 0, 0, 0, 0x0F, 0x01, 0x03, 0x00, 0x00, 0x50, 0x82, 'F', 'A', 'C', 'E', 0, 0,
        // CONTROL 7, 272, STATIC, SS_ICON | NOT WS_VISIBLE, 30, 4, 0, 0
        30, 0, 4, 0, 0, 0, 0, 0, 0x10, 0x01, 0x03, 0x00, 0x00, 0x40, 0x82, 0xFF, 7, 0, 0,
    };
    EXPECT_EQ(Template(MAKEINTRESOURCE(3)), expected);
}

TEST(DialogTemplate, NoStyleMeansPopupBorderSystemMenu) {
    const std::vector<uint8_t> expected = {
        0x00, 0x00, 0x88, 0x80, 0, 0, 0, 0, 0, 50, 0, 20, 0, 0, 0, 0,
    };
    EXPECT_EQ(Template("ABOUTBOX"), expected);
}

// Walks the items of a template without a font.
struct Item {
    uint16_t id;
    uint32_t style;
    std::string window_class;  // "#80" for a predefined class
    std::string text;
};

class TemplateReader {
public:
    explicit TemplateReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    uint8_t Byte() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
    uint16_t Word() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }
    uint32_t Dword() { return Word() | (static_cast<uint32_t>(Word()) << 16); }
    std::string Text() {
        std::string s;
        for (uint8_t c = Byte(); c != 0; c = Byte()) s += static_cast<char>(c);
        return s;
    }
    Item NextItem() {
        Item item;
        for (int i = 0; i < 4; ++i) Word();
        item.id = Word();
        item.style = Dword();
        const uint8_t first = bytes_[at_];
        item.window_class = (first & 0x80) ? "#" + std::to_string(Byte()) : Text();
        item.text = Text();
        at_ += Byte();  // creation data
        return item;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    std::vector<uint8_t> bytes_;
    size_t at_ = 0;
};

TEST(DialogTemplate, EveryControlStatementHasItsClassicStyle) {
    TemplateReader reader(Template(MAKEINTRESOURCE(0x10)));
    EXPECT_EQ(reader.Dword(), 0x80800000u);  // WS_POPUP | WS_BORDER as written
    EXPECT_EQ(reader.Byte(), 19);
    for (int i = 0; i < 4; ++i) reader.Word();
    EXPECT_EQ(reader.Text(), "MAINMENU");
    EXPECT_EQ(reader.Text(), "MyDialogClass");
    EXPECT_EQ(reader.Text(), "");

    const std::string button = "#128", edit = "#129", stat = "#130", list = "#131", scroll = "#132", combo = "#133";
    const Item expected[] = {
        {101, 0x50020000, stat, "left"},       {102, 0x50020002, stat, "right"},
        {103, 0x50000001, stat, "centre"},     {104, 0x50010000, button, "push"},
        {105, 0x50010001, button, "default"},  {106, 0x50010002, button, "check"},
        {107, 0x50010003, button, "auto check"}, {108, 0x50020004, button, "radio"},
        {109, 0x50010009, button, "auto radio"}, {110, 0x50010005, button, "three"},
        {111, 0x50010006, button, "auto three"}, {112, 0x50000007, button, "group"},
        {113, 0x50810800, edit, ""},           {114, 0x50A00003, list, ""},
        {115, 0x50010003, combo, ""},          {116, 0x50000001, scroll, ""},
        {117, 0x50000083, stat, "Face"},       {118, 0x50010000, "MyControl", "custom"},
        {119, 0x50000009, button, "button"},
    };
    for (const Item& want : expected) {
        const Item got = reader.NextItem();
        EXPECT_EQ(got.id, want.id);
        EXPECT_EQ(got.style, want.style) << "id " << want.id;
        EXPECT_EQ(got.window_class, want.window_class) << "id " << want.id;
        EXPECT_EQ(got.text, want.text) << "id " << want.id;
    }
    EXPECT_TRUE(reader.AtEnd());
}

}  // namespace
