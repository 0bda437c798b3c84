// List boxes and drop-down lists: their messages, the keys and the mouse,
// and what they tell their dialog.
#include "dialog_fixture.h"

namespace dialog_test {
namespace {

class ListTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        Open(IDD_CONTROLS);
        list_ = Item(IDC_LIST);
        combo_ = Item(IDC_COMBO);
        Log().commands.clear();
    }

    LRESULT List(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessage(list_, msg, wParam, lParam); }
    LRESULT Add(HWND hwnd, const char* text) {
        const bool combo = hwnd == combo_;
        return SendMessage(hwnd, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    std::string TextAt(int index) {
        char buffer[64] = {};
        List(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }
    int ItemHeight() { return static_cast<int>(List(LB_GETITEMHEIGHT)); }

    HWND list_ = 0;
    HWND combo_ = 0;
};

TEST_F(ListTest, ASortedListKeepsItsOrderWhateverTheCase) {
    for (const char* item : {"pear", "Apple", "banana", "apple", "[dir]", "[-c-]", "[..]"}) Add(list_, item);
    const char* expected[] = {"Apple", "apple", "banana", "pear", "[..]", "[dir]", "[-c-]"};
    ASSERT_EQ(List(LB_GETCOUNT), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(TextAt(i), expected[i]) << i;
    EXPECT_EQ(List(LB_GETTEXTLEN, 2), 6);
    EXPECT_EQ(List(LB_GETTEXTLEN, 7), LB_ERR);
    EXPECT_EQ(List(LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("BAN")), 2);
    EXPECT_EQ(List(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("ban")), LB_ERR);
    // LB_INSERTSTRING puts an item where it is told, sorted or not.
    EXPECT_EQ(List(LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zebra")), 0);
    EXPECT_EQ(TextAt(0), "zebra");
    EXPECT_EQ(List(LB_INSERTSTRING, 99, reinterpret_cast<LPARAM>("x")), LB_ERR);
}

TEST_F(ListTest, TheSelectionFollowsInsertionsAndDeletions) {
    for (const char* item : {"a", "b", "c", "d"}) Add(list_, item);
    EXPECT_EQ(List(LB_GETCURSEL), LB_ERR);
    EXPECT_EQ(List(LB_SETCURSEL, 2), 2);
    EXPECT_EQ(List(LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("0")), 0);
    EXPECT_EQ(List(LB_GETCURSEL), 3) << "the same item stays selected";
    EXPECT_EQ(List(LB_DELETESTRING, 0), 4);
    EXPECT_EQ(List(LB_GETCURSEL), 2);
    EXPECT_EQ(List(LB_DELETESTRING, 2), 3);
    EXPECT_EQ(List(LB_GETCURSEL), LB_ERR) << "the selected item went";
    EXPECT_EQ(List(LB_SETCURSEL, 9), LB_ERR);
    EXPECT_EQ(List(LB_SETCURSEL, static_cast<WPARAM>(-1)), LB_ERR);
    List(LB_SETITEMDATA, 1, 0x12345678);
    EXPECT_EQ(List(LB_GETITEMDATA, 1), 0x12345678);
    List(LB_RESETCONTENT);
    EXPECT_EQ(List(LB_GETCOUNT), 0);
    EXPECT_EQ(List(LB_DELETESTRING, 0), LB_ERR);
    EXPECT_TRUE(Log().commands.empty()) << "the program's own changes are not reported";
}

TEST_F(ListTest, KeysAndMouseSelectAndNotify) {
    for (const char* item : {"a", "b", "c", "d"}) Add(list_, item);
    SetFocus(list_);
    Log().commands.clear();
    Key(VK_DOWN);
    EXPECT_EQ(List(LB_GETCURSEL), 0);
    Key(VK_DOWN);
    Key(VK_END);
    EXPECT_EQ(List(LB_GETCURSEL), 3);
    Key(VK_DOWN);
    EXPECT_EQ(Log().Count(IDC_LIST, LBN_SELCHANGE), 3) << "no change at the end, no report";
    Type("b");
    EXPECT_EQ(List(LB_GETCURSEL), 1) << "a letter goes to the next item with it";

    Click(list_, POINT{5, ItemHeight() * 2 + 1});
    EXPECT_EQ(List(LB_GETCURSEL), 2);
    DoubleClick(list_, POINT{5, 1});
    EXPECT_EQ(List(LB_GETCURSEL), 0);
    EXPECT_EQ(Log().Count(IDC_LIST, LBN_DBLCLK), 1);
    const WORD changes = static_cast<WORD>(Log().Count(IDC_LIST, LBN_SELCHANGE));

    // Without LBS_NOTIFY a list says nothing.
    SetWindowLong(list_, GWL_STYLE, GetWindowLong(list_, GWL_STYLE) & ~LBS_NOTIFY);
    Key(VK_DOWN);
    EXPECT_EQ(List(LB_GETCURSEL), 1);
    EXPECT_EQ(Log().Count(IDC_LIST, LBN_SELCHANGE), changes);
}

TEST_F(ListTest, ALongListScrollsWithItsOwnScrollBar) {
    RECT client{};
    GetClientRect(list_, &client);
    EXPECT_EQ(client.bottom % ItemHeight(), 0) << "cut to whole items";
    const int visible = client.bottom / ItemHeight();
    for (int i = 0; i < visible; ++i) Add(list_, std::string(1, static_cast<char>('a' + i)).c_str());
    const HWND bar = GetWindow(list_, GW_CHILD);
    ASSERT_NE(bar, 0);
    EXPECT_FALSE(IsWindowVisible(bar)) << "everything fits";
    Add(list_, "z1");
    Add(list_, "z2");
    EXPECT_TRUE(IsWindowVisible(bar));
    int low = -1, high = -1;
    GetScrollRange(bar, SB_CTL, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 2);
    SendMessage(list_, WM_VSCROLL, SB_LINEDOWN, MAKELPARAM(0, bar));
    EXPECT_EQ(List(LB_GETTOPINDEX), 1);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 1);
    SendMessage(list_, WM_VSCROLL, SB_PAGEDOWN, MAKELPARAM(0, bar));
    EXPECT_EQ(List(LB_GETTOPINDEX), 2) << "never past the last page";
    List(LB_SETCURSEL, 0);
    EXPECT_EQ(List(LB_GETTOPINDEX), 0) << "the selection is scrolled into view";
}

TEST_F(ListTest, ADropDownListTakesItsItemsAndShowsTheSelection) {
    const char* items[] = {"one", "two", "three"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(SendMessage(combo_, CB_INSERTSTRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(items[i])), i);
    }
    EXPECT_EQ(SendMessage(combo_, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(combo_, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(GetWindowTextLength(combo_), 0);
    EXPECT_EQ(SendMessage(combo_, CB_SETCURSEL, 2, 0), 2);
    char text[16] = {};
    GetWindowText(combo_, text, sizeof text);
    EXPECT_STREQ(text, "three");
    SendMessage(combo_, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "two");
    EXPECT_EQ(SendMessage(combo_, CB_GETLBTEXTLEN, 0, 0), 3);
    SendMessage(combo_, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(combo_, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessage(combo_, CB_GETCURSEL, 0, 0), CB_ERR);
}

TEST_F(ListTest, TheDropDownListOpensChoosesAndCloses) {
    for (const char* item : {"one", "two", "three"}) Add(combo_, item);
    SendMessage(combo_, CB_SETCURSEL, 0, 0);
    SetFocus(combo_);
    Log().commands.clear();
    Key(VK_DOWN);
    EXPECT_EQ(SendMessage(combo_, CB_GETCURSEL, 0, 0), 1) << "the arrows step the selection while closed";
    EXPECT_EQ(Log().Count(IDC_COMBO, CBN_SELCHANGE), 1);

    Key(VK_F4);
    EXPECT_TRUE(SendMessage(combo_, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(Log().Count(IDC_COMBO, CBN_DROPDOWN), 1);
    RECT field{}, list{};
    GetWindowRect(combo_, &field);
    HWND popup = 0;
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != 0; w = GetWindow(w, GW_HWNDNEXT)) {
        char name[16] = {};
        GetClassName(w, name, sizeof name);
        if (std::string(name) == "ComboLBox" && IsWindowVisible(w)) popup = w;
    }
    ASSERT_NE(popup, 0);
    GetWindowRect(popup, &list);
    EXPECT_EQ(list.top, field.bottom) << "it drops below the field";
    EXPECT_EQ(GetFocus(), combo_) << "the combo box keeps the focus";
    // While open, Enter belongs to the list and presses no button.
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_FALSE(SendMessage(combo_, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(Log().Count(IDC_COMBO, CBN_CLOSEUP), 1);
    EXPECT_EQ(Log().Count(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(SendMessage(combo_, CB_GETCURSEL, 0, 0), 2);

    // The open list holds the mouse: a click on its first item, which comes
    // to the combo box, chooses that item.
    SendMessage(combo_, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_EQ(GetCapture(), combo_);
    POINT first_item{list.left + 5, list.top + 2};
    ScreenToClient(combo_, &first_item);
    Click(combo_, first_item);
    EXPECT_EQ(SendMessage(combo_, CB_GETCURSEL, 0, 0), 0);
    EXPECT_FALSE(SendMessage(combo_, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_FALSE(IsWindowVisible(popup));
    EXPECT_EQ(GetCapture(), 0);
    // A press outside it closes it, choosing nothing.
    SendMessage(combo_, CB_SHOWDROPDOWN, TRUE, 0);
    Click(combo_, POINT{-50, -50});
    EXPECT_FALSE(SendMessage(combo_, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(combo_, CB_GETCURSEL, 0, 0), 0);
}

}  // namespace
}  // namespace dialog_test
