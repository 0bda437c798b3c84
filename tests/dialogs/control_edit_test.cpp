// Single-line edits: typing, double-byte characters, the caret keys, the
// limit, read-only edits, the clipboard and the notifications.
#include <cstring>

#include "dialog_fixture.h"
#include "user/controls/control_clipboard.h"

namespace dialog_test {
namespace {

class EditTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        Open(IDD_CONTROLS);
        edit_ = Item(IDC_EDIT);
        SetFocus(edit_);
        Log().commands.clear();
        win16::user::Clipboard().SetText("");
    }

    std::string Text() const {
        char buffer[256];
        GetWindowText(edit_, buffer, sizeof buffer);
        return buffer;
    }
    DWORD Selection() const { return static_cast<DWORD>(SendMessage(edit_, EM_GETSEL, 0, 0)); }
    void Select(int start, int end) { SendMessage(edit_, EM_SETSEL, 0, MAKELPARAM(start, end)); }

    HWND edit_ = 0;
};

TEST_F(EditTest, TypingInsertsAtTheCaretAndTellsTheDialog) {
    Type("abc");
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(Log().Count(IDC_EDIT, EN_CHANGE), 3);
    EXPECT_EQ(Log().Count(IDC_EDIT, EN_UPDATE), 3);
    EXPECT_TRUE(SendMessage(edit_, EM_GETMODIFY, 0, 0));
    Key(VK_HOME);
    Type("X");
    Key(VK_END);
    Key(VK_LEFT);
    Type("Y");
    EXPECT_EQ(Text(), "XabYc");

    SetWindowText(edit_, "new");
    EXPECT_EQ(Log().Count(IDC_EDIT, EN_CHANGE), 6) << "a text set by the program changes it too";
    EXPECT_FALSE(SendMessage(edit_, EM_GETMODIFY, 0, 0));
    EXPECT_EQ(Selection(), MAKELONG(0, 0)) << "the caret goes to the start";
}

TEST_F(EditTest, DoubleByteCharactersGoInAndOutWhole) {
    const std::string ji = Cp932("時");
    const std::string so = Cp932("ソ");  // its second byte is a backslash
    ASSERT_EQ(so[1], '\\');
    Type("a" + ji + so + "b");
    EXPECT_EQ(Text(), "a" + ji + so + "b");
    Key(VK_LEFT);
    Key(VK_LEFT);
    EXPECT_EQ(Selection(), MAKELONG(3, 3)) << "one step passes a whole character";
    KeyWith(VK_SHIFT, VK_LEFT);
    EXPECT_EQ(Selection(), MAKELONG(1, 3));
    Key(VK_RIGHT);
    Type("\b");
    EXPECT_EQ(Text(), "a" + so + "b") << "Backspace takes both bytes";
    Key(VK_DELETE);
    EXPECT_EQ(Text(), "ab");

    // A selection set in the middle of a character starts at the character.
    SetWindowText(edit_, (ji + ji).c_str());
    Select(1, 3);
    EXPECT_EQ(Selection(), MAKELONG(0, 2));
    Select(0, 0xFFFF);
    EXPECT_EQ(Selection(), MAKELONG(0, 4)) << "an end past the text is its end";
}

TEST_F(EditTest, TheLimitCountsBytesAndNeverTakesHalfACharacter) {
    SendMessage(edit_, EM_LIMITTEXT, 4, 0);
    const std::string ji = Cp932("時");
    Type("abc" + ji);
    EXPECT_EQ(Text(), "abc") << "a character of two bytes does not fit in one";
    EXPECT_GE(Log().Count(IDC_EDIT, EN_MAXTEXT), 1);
    Type("d");
    EXPECT_EQ(Text(), "abcd");
    Type("e");
    EXPECT_EQ(Text(), "abcd");
    // A replaced selection makes room.
    Select(0, 2);
    Type(ji);
    EXPECT_EQ(Text(), ji + "cd");
    // The program's own text is not held to the limit.
    SetWindowText(edit_, "longer than four");
    EXPECT_EQ(Text(), "longer than four");
}

TEST_F(EditTest, ReadOnlyEditsShowAndCopyButTakeNoInput) {
    const HWND read_only = Item(IDC_READONLY);
    SetWindowText(read_only, "fixed");
    SetFocus(read_only);
    Log().commands.clear();
    Type("x\b");
    Key(VK_DELETE);
    EXPECT_EQ(Log().Count(IDC_READONLY, EN_CHANGE), 0);
    SendMessage(read_only, EM_SETSEL, 0, MAKELPARAM(0, 3));
    Type("\x03");  // Ctrl+C
    EXPECT_EQ(win16::user::Clipboard().Text().value_or(""), "fix");
    Type("\x16");  // Ctrl+V
    char text[16];
    GetWindowText(read_only, text, sizeof text);
    EXPECT_STREQ(text, "fixed");
    SendMessage(read_only, EM_SETREADONLY, FALSE, 0);
    Type("!");
    GetWindowText(read_only, text, sizeof text);
    EXPECT_STREQ(text, "!ed");
}

TEST_F(EditTest, TheClipboardKeysCutCopyAndPaste) {
    Type("hello world");
    Select(0, 5);
    KeyWith(VK_CONTROL, VK_INSERT);
    EXPECT_EQ(win16::user::Clipboard().Text().value_or(""), "hello");
    KeyWith(VK_SHIFT, VK_DELETE);
    EXPECT_EQ(Text(), " world");
    Key(VK_END);
    KeyWith(VK_SHIFT, VK_INSERT);
    EXPECT_EQ(Text(), " worldhello");
    Select(0, 1);
    Type("\x18");  // Ctrl+X
    EXPECT_EQ(win16::user::Clipboard().Text().value_or(""), " ");
    EXPECT_EQ(Text(), "worldhello");
    // A single-line edit takes the first line of what is pasted.
    win16::user::Clipboard().SetText("one\r\ntwo");
    Key(VK_HOME);
    Type("\x16");
    EXPECT_EQ(Text(), "oneworldhello");
    Type("\x1A");  // Ctrl+Z takes the paste back
    EXPECT_EQ(Text(), "worldhello");
}

TEST_F(EditTest, FocusIsReportedAndTheMousePlacesTheCaret) {
    SetFocus(Item(IDC_OTHER));
    EXPECT_EQ(Log().Count(IDC_EDIT, EN_KILLFOCUS), 1);
    SetWindowText(edit_, "abcdef");
    Click(edit_, POINT{1000, 5});
    EXPECT_EQ(GetFocus(), edit_);
    EXPECT_EQ(Log().Count(IDC_EDIT, EN_SETFOCUS), 1);
    EXPECT_EQ(Selection(), MAKELONG(6, 6)) << "right of the text: its end";
    Click(edit_, POINT{0, 5});
    EXPECT_EQ(Selection(), MAKELONG(0, 0));
    EXPECT_EQ(SendMessage(edit_, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
}

TEST_F(EditTest, ReplaceSelAndGetLine) {
    SetWindowText(edit_, "12345");
    Select(1, 4);
    SendMessage(edit_, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("x"));
    EXPECT_EQ(Text(), "1x5");
    char line[8] = {};
    const WORD size = 2;
    std::memcpy(line, &size, sizeof size);
    EXPECT_EQ(SendMessage(edit_, EM_GETLINE, 0, reinterpret_cast<LPARAM>(line)), 2);
    EXPECT_EQ(std::string(line, 2), "1x");
    EXPECT_EQ(SendMessage(edit_, EM_LINELENGTH, 0, 0), 3);
}

TEST_F(EditTest, WithoutAutoScrollTheTextStopsAtTheEdge) {
    Open(IDD_NODEFAULT);
    const HWND narrow = Item(IDC_EDIT);
    SetFocus(narrow);
    Log().commands.clear();
    Type(std::string(100, 'W'));
    char text[128];
    const int typed = GetWindowText(narrow, text, sizeof text);
    EXPECT_GT(typed, 0);
    EXPECT_LT(typed, 100) << "no more than the edit can show";
    EXPECT_GE(Log().Count(IDC_EDIT, EN_MAXTEXT), 1);
}

}  // namespace
}  // namespace dialog_test
