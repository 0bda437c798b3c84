// 切り替え in the icon's menu: the platform's Task List over the clock,
// which keeps ringing its alarms while the list is open.
#include <gtest/gtest.h>

#include "alarm/ring.h"
#include "dialog_helpers.h"
#include "shell/mainwnd.h"
#include "app/program.h"
#include "alarm/notice.h"

namespace {

TEST(TaskList, FromTheIconsMenuItSwitchesWhileAlarmsKeepRinging) {
    ClockHarness clock("2026-12-21 09:59:50");
    clock.WriteSettings(SettingsFile({"IntervalTime=0", "AlarmEnable1=1", "AlarmHour1=10", "AlarmMin1=0",
                                      "AlarmSound1=121", "AlarmPopup1=310"}));
    clock.Start("-N");
    clock.Screen().SetDesktopWindows(std::vector<win16::user::DesktopWindow>{{7, "xterm"}, {9, Sjis("メモ帳")}});
    // A press on the icon that does not drag it opens the system menu.
    clock.Screen().ScriptMenuChoice(SC_TASKLIST);
    clock.Call([] { SendMessage(MainWindow, WM_NCLBUTTONDOWN, HTCAPTION, 0); });
    clock.RunUntilIdle();
    const HWND task_list = GetActiveWindow();
    ASSERT_EQ(Caption(task_list), Sjis("タスク リスト"));
    EXPECT_FALSE(IsWindowEnabled(MainWindow));
    EXPECT_EQ(SendDlgItemMessage(task_list, 100, LB_GETCOUNT, 0, 0), 2);

    clock.RunFor(15'000);
    EXPECT_NE(AlarmNoticeWindow, 0) << "the alarm rang while the list was open";
    EXPECT_TRUE(IsWindow(task_list));

    clock.Call([=] { SendDlgItemMessage(task_list, 100, LB_SETCURSEL, 1, 0); });
    Click(clock, task_list, IDOK);
    EXPECT_FALSE(IsWindow(task_list));
    EXPECT_EQ(clock.Screen().Activations(), (std::vector<uint64_t>{9}));
    EXPECT_TRUE(IsWindowEnabled(MainWindow));
    EXPECT_TRUE(IsIconic(MainWindow)) << "the clock stays an icon";
}

}  // namespace
