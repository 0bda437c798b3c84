// The functions that reach controls by id: texts and numbers.
#include "dialog_fixture.h"
#include "win16/kernel.h"

namespace dialog_test {
namespace {

class DialogItemsTest : public DialogTest {};

TEST_F(DialogItemsTest, GetDlgItemIntReadsOnlyWholeSixteenBitNumbers) {
    Open(IDD_CONTROLS);
    const struct {
        const char* text;
        BOOL with_sign;
        BOOL translated;
        UINT value;
    } cases[] = {
        {"23", FALSE, TRUE, 23},      {"  7 ", FALSE, TRUE, 7},       {"007", FALSE, TRUE, 7},
        {"", FALSE, FALSE, 0},        {"12a", FALSE, FALSE, 0},       {"1 2", FALSE, FALSE, 0},
        {"-1", FALSE, FALSE, 0},      {"65535", FALSE, TRUE, 65535},  {"65536", FALSE, FALSE, 0},
        {"-32768", TRUE, TRUE, static_cast<UINT>(-32768)},            {"32768", TRUE, FALSE, 0},
        {"-", TRUE, FALSE, 0},
    };
    for (const auto& c : cases) {
        SetDlgItemText(Dialog(), IDC_EDIT, c.text);
        BOOL translated = !c.translated;
        EXPECT_EQ(GetDlgItemInt(Dialog(), IDC_EDIT, &translated, c.with_sign), c.value) << '"' << c.text << '"';
        EXPECT_EQ(translated, c.translated) << '"' << c.text << '"';
    }
    BOOL translated = TRUE;
    EXPECT_EQ(GetDlgItemInt(Dialog(), 9999, &translated, FALSE), 0u);
    EXPECT_FALSE(translated);
}

TEST_F(DialogItemsTest, SetDlgItemIntWritesSixteenBitValues) {
    Open(IDD_CONTROLS);
    char text[16];
    SetDlgItemInt(Dialog(), IDC_LEFT, 65535, TRUE);
    GetDlgItemText(Dialog(), IDC_LEFT, text, sizeof text);
    EXPECT_STREQ(text, "-1");
    SetDlgItemInt(Dialog(), IDC_LEFT, 65535, FALSE);
    GetDlgItemText(Dialog(), IDC_LEFT, text, sizeof text);
    EXPECT_STREQ(text, "65535");
}

TEST_F(DialogItemsTest, ItemTextIsNeverCutInsideADoubleByteCharacter) {
    Open(IDD_CONTROLS);
    const std::string text = Cp932("ab時刻");  // a, b, then two double-byte characters
    for (int id : {IDC_EDIT, IDC_LEFT, IDC_OTHER}) {
        SetDlgItemText(Dialog(), id, text.c_str());
        char buffer[8];
        EXPECT_EQ(GetDlgItemText(Dialog(), id, buffer, 4), 2) << id;  // room for 3: "ab" and not half of 時
        EXPECT_EQ(std::string(buffer), "ab");
        EXPECT_EQ(GetDlgItemText(Dialog(), id, buffer, 5), 4) << id;
        EXPECT_EQ(std::string(buffer), text.substr(0, 4));
        EXPECT_EQ(GetWindowTextLength(GetDlgItem(Dialog(), id)), 6);
    }
    char buffer[4] = "xx";
    EXPECT_EQ(GetDlgItemText(Dialog(), 9999, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(SendDlgItemMessage(Dialog(), 9999, WM_GETTEXTLENGTH, 0, 0), 0);
}

TEST(Lstrcpyn, CopiesAtMostTheRoomGivenAndNeverHalfACharacter) {
    const std::string text = Cp932("a時b");
    char buffer[8] = "zzzzzzz";
    EXPECT_EQ(lstrcpyn(buffer, text.c_str(), 3), buffer);
    EXPECT_STREQ(buffer, "a") << "room for two bytes: not the first half of 時";
    lstrcpyn(buffer, text.c_str(), 4);
    EXPECT_EQ(std::string(buffer), text.substr(0, 3));
    lstrcpyn(buffer, text.c_str(), sizeof buffer);
    EXPECT_EQ(std::string(buffer), text);
    lstrcpyn(buffer, "x", 0);
    EXPECT_EQ(std::string(buffer), text) << "no room, nothing written";
}

}  // namespace
}  // namespace dialog_test
