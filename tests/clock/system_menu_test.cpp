// The clock's system menu as BuildSystemMenu makes it: its items in their
// order with their separators, the check marks the settings give, and what
// the menu greys when it opens on the icon.
#include <gtest/gtest.h>

#include "clock_harness.h"
#include "testing/menu_items.h"
#include "res/resource.h"
#include "app/program.h"

namespace {

using Item = win16::testing::MenuItem;
using win16::testing::MenuItems;
const Item kSeparator = win16::testing::kMenuSeparator;

TEST(SystemMenu, TheClocksItemsInTheirOrderWithTheirCheckMarks) {
    ClockHarness clock;
    clock.WriteSettings(SettingsFile({"IntervalTime=30", "AlarmEnable2=1", "AlarmEnable5=1", "EnableAllAlarm=0"}));
    clock.Start("-N");
    const std::vector<Item> expected{
        {SC_RESTORE, "時刻を聞く", 0},
        {SC_MOVE, "移動(&M)", 0},
        kSeparator,
        {SC_CLOSE, "閉じる(&C)\tAlt+F4", 0},
        kSeparator,
        {SC_TASKLIST, "切り替え(&W)...\tCtrl+Esc", 0},
        kSeparator,
        {IDM_ALARM1, "アラーム１ ...", 0},
        {IDM_ALARM2, "アラーム２ ...", MF_CHECKED},
        {IDM_ALARM3, "アラーム３ ...", 0},
        {IDM_ALARM4, "アラーム４ ...", 0},
        {IDM_ALARM5, "アラーム５ ...", MF_CHECKED},
        {IDM_HOLDALARMS, "全アラームの保留", MF_CHECKED},
        kSeparator,
        {IDM_INTERVAL, "インターバル設定 ...", 0},
        {IDM_OPTIONS, "その他の設定 ...", 0},
        {IDM_ABOUT, "のぞについて ...", 0},
        {IDM_HELP, "ヘルプ", 0}};
    const HMENU menu = GetSystemMenu(MainWindow, FALSE);
    EXPECT_EQ(MenuItems(menu), expected);
    EXPECT_GE(clock.Screen().MenuRedraws(MainWindow), 1);

    // Opened on the icon, nothing is greyed: an icon may be restored (which
    // speaks) and moved.
    clock.Screen().HoldNextMenu();
    RECT icon;
    GetWindowRect(MainWindow, &icon);
    clock.Call([&] { SendMessage(MainWindow, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(icon.left + 5, icon.top + 5)); });
    ASSERT_TRUE(clock.Screen().MenuOpen());
    EXPECT_EQ(MenuItems(menu), expected);
    clock.Screen().ChooseInOpenMenu(0);
}

}  // namespace
