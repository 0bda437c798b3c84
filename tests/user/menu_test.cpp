// Menus as data: the system menu, a program's changes to it, and the menu
// functions' answers.
#include "testing/menu_items.h"
#include "user_fixture.h"

namespace user_test {
namespace {

class MenuTest : public UserTest {};

using Item = win16::testing::MenuItem;
using win16::testing::MenuItems;
const Item kSeparator = win16::testing::kMenuSeparator;

TEST_F(MenuTest, TheStandardSystemMenu) {
    const HWND hwnd = MakeTopLevel();
    const HMENU menu = GetSystemMenu(hwnd, FALSE);
    const std::vector<Item> expected{
        {SC_RESTORE, "元のサイズに戻す(&R)", MF_ENABLED}, {SC_MOVE, "移動(&M)", MF_ENABLED},
        {SC_SIZE, "サイズ変更(&S)", MF_ENABLED},          {SC_MINIMIZE, "アイコン化(&N)", MF_ENABLED},
        {SC_MAXIMIZE, "最大表示(&X)", MF_ENABLED},        kSeparator,
        {SC_CLOSE, "閉じる(&C)\tAlt+F4", MF_ENABLED},     kSeparator,
        {SC_TASKLIST, "切り替え(&W)...\tCtrl+Esc", MF_ENABLED}};
    EXPECT_EQ(MenuItems(menu), expected);
    EXPECT_EQ(GetSystemMenu(hwnd, FALSE), menu) << "the window keeps its copy";
    EXPECT_NE(GetSystemMenu(MakeTopLevel(), FALSE), menu) << "each window has its own";
}

// What a program does to its system menu: items added, the system's own
// deleted by command, one inserted at the top; check marks; a revert.
TEST_F(MenuTest, AProgramChangesItsSystemMenuAndRevertsIt) {
    const HWND hwnd = MakeTopLevel();
    const HMENU m = GetSystemMenu(hwnd, FALSE);
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING, 0x0960, "Own");
    for (UINT command : {SC_RESTORE, SC_SIZE, SC_MAXIMIZE, SC_MINIMIZE}) EXPECT_TRUE(DeleteMenu(m, command, MF_BYCOMMAND));
    EXPECT_FALSE(DeleteMenu(m, SC_SIZE, MF_BYCOMMAND)) << "gone already";
    InsertMenu(m, 0, MF_BYPOSITION | MF_STRING, SC_RESTORE, "Top");
    DrawMenuBar(hwnd);
    EXPECT_EQ(CheckMenuItem(m, 0x0960, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(m, 0x0960, MF_BYCOMMAND | MF_CHECKED), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(m, 0x0960, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(m, 0x0970, MF_BYCOMMAND | MF_CHECKED), -1) << "no such item";
    const std::vector<Item> expected{
        {SC_RESTORE, "Top", 0},
        {SC_MOVE, "移動(&M)", 0},
        kSeparator,
        {SC_CLOSE, "閉じる(&C)\tAlt+F4", 0},
        kSeparator,
        {SC_TASKLIST, "切り替え(&W)...\tCtrl+Esc", 0},
        kSeparator,
        {0x0960, "Own", 0}};
    EXPECT_EQ(MenuItems(m), expected);
    EXPECT_EQ(Headless().MenuRedraws(hwnd), 1);

    // Reverting drops the copy; the next one is the standard menu again.
    EXPECT_EQ(GetSystemMenu(hwnd, TRUE), 0);
    EXPECT_FALSE(IsMenu(m));
    EXPECT_EQ(GetMenuItemCount(GetSystemMenu(hwnd, FALSE)), 9);
}

TEST_F(MenuTest, FindingItemsByPositionAndByCommand) {
    const HMENU bar = CreateMenu();
    const HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 10, "Ten");
    AppendMenu(popup, MF_STRING | MF_GRAYED, 11, "Eleven");
    AppendMenu(bar, MF_STRING, 1, "One");
    AppendMenu(bar, MF_POPUP, popup, "Sub");

    // By command the search goes into pop-ups.
    EXPECT_EQ(GetMenuState(bar, 11, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(bar, 11, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(bar, 11, MF_BYCOMMAND | MF_DISABLED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(bar, 99, MF_BYCOMMAND), -1);
    // A pop-up's state carries its item count in the high byte; it has no id.
    EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION), (2u << 8) | MF_POPUP);
    EXPECT_EQ(GetMenuItemID(bar, 1), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuItemID(bar, 5), static_cast<UINT>(-1));
    EXPECT_EQ(GetSubMenu(bar, 1), popup);
    EXPECT_EQ(GetMenuState(bar, 2, MF_BYPOSITION), static_cast<UINT>(-1));

    // Insertion before an item, by command (inside the pop-up) and at the end.
    EXPECT_TRUE(InsertMenu(bar, 11, MF_BYCOMMAND | MF_STRING, 12, "Twelve"));
    EXPECT_EQ(GetMenuItemID(popup, 1), 12u);
    EXPECT_TRUE(InsertMenu(bar, static_cast<UINT>(-1), MF_BYPOSITION | MF_STRING, 3, "Three"));
    EXPECT_EQ(GetMenuItemID(bar, 2), 3u);
    EXPECT_FALSE(InsertMenu(bar, 77, MF_BYCOMMAND | MF_STRING, 4, "Four"));

    EXPECT_TRUE(ModifyMenu(bar, 1, MF_BYCOMMAND | MF_STRING | MF_CHECKED, 5, "Five"));
    char text[8];
    EXPECT_EQ(GetMenuString(bar, 5, text, sizeof text, MF_BYCOMMAND), 4);
    EXPECT_STREQ(text, "Five");
    EXPECT_EQ(GetMenuString(bar, 5, text, 3, MF_BYCOMMAND), 2);
    EXPECT_STREQ(text, "Fi");
    EXPECT_EQ(GetMenuState(bar, 5, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));

    // Removing keeps the pop-up, deleting destroys it.
    const HMENU other = CreatePopupMenu();
    AppendMenu(bar, MF_POPUP, other, "Other");
    EXPECT_TRUE(RemoveMenu(bar, 1, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(popup));
    EXPECT_TRUE(DeleteMenu(bar, GetMenuItemCount(bar) - 1, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(other));
    EXPECT_FALSE(DeleteMenu(bar, 99, MF_BYCOMMAND));
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_EQ(GetMenuItemCount(bar), -1);
    EXPECT_FALSE(AppendMenu(bar, MF_STRING, 1, "x"));
    EXPECT_FALSE(AppendMenu(popup, MF_POPUP, bar, "gone")) << "a pop-up must exist";
}

TEST_F(MenuTest, AWindowsMenusGoWithIt) {
    const HWND hwnd = MakeTopLevel();
    const HMENU system = GetSystemMenu(hwnd, FALSE);
    const HMENU bar = CreateMenu();
    EXPECT_TRUE(SetMenu(hwnd, bar));
    EXPECT_EQ(GetMenu(hwnd), bar);
    DestroyWindow(hwnd);
    EXPECT_FALSE(IsMenu(system));
    EXPECT_FALSE(IsMenu(bar));
}

}  // namespace
}  // namespace user_test
