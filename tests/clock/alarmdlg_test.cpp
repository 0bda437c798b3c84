// The alarm setting dialog and the alarm message dialog, as the user works
// them from the system menu.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "dialog_helpers.h"
#include "kernel/cp932.h"
#include "res/resource.h"
#include "app/settings.h"
#include "app/program.h"

namespace {


bool MenuChecked(UINT command) {
    return (GetMenuState(GetSystemMenu(MainWindow, FALSE), command, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

TEST(AlarmDialog, ANewAlarmOpensOnTodayAtMidnight) {
    ClockHarness clock("2026-12-21 10:00:00");
    clock.Start("-N");
    HWND dlg = OpenFromMenu(clock, IDM_ALARM1);
    EXPECT_EQ(Caption(dlg), Sjis("アラーム 1 のセット（セットされていません）"));
    EXPECT_EQ(Text(dlg, IDC_ALARMHOUR), "00");
    EXPECT_EQ(Text(dlg, IDC_ALARMMINUTE), "00");
    EXPECT_EQ(Text(dlg, IDC_ALARMYEAR), "2026");
    EXPECT_EQ(Text(dlg, IDC_ALARMMONTH), "12");
    EXPECT_EQ(Text(dlg, IDC_ALARMDAY), "21");
    EXPECT_FALSE(Enabled(dlg, IDC_CLEAR));
    EXPECT_TRUE(Checked(dlg, IDC_ALARMSOUND_BEEP));
    EXPECT_TRUE(Checked(dlg, IDC_ALARM_WEEKDAY));
    EXPECT_FALSE(Enabled(dlg, IDC_ALARMYEAR));  // weekday mode: the date is off
    EXPECT_TRUE(HasFocus(dlg, IDC_ALARMHOUR));
    // Esc and Enter do nothing here.
    Press(clock, VK_ESCAPE);
    Press(clock, VK_RETURN);
    EXPECT_TRUE(IsWindow(dlg));
}

TEST(AlarmDialog, SetStoresTheTypedTimeSavesAndChecksTheMenu) {
    ClockHarness clock("2026-12-21 10:00:00");
    clock.Start("-N");
    HWND dlg = OpenFromMenu(clock, IDM_ALARM2);
    Type(clock, dlg, IDC_ALARMHOUR, "7");
    Type(clock, dlg, IDC_ALARMMINUTE, "5");
    Click(clock, dlg, IDC_CONFIRM);
    EXPECT_EQ(clock.NewBox(), Sjis("アラームはセットされました"));
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_EQ(Settings.Alarm[1].AlarmEnable, 1);
    EXPECT_EQ(Settings.Alarm[1].AlarmHour, 7);
    EXPECT_EQ(Settings.Alarm[1].AlarmMin, 5);
    EXPECT_NE(clock.ReadSettings().find("AlarmHour2=7\r\nAlarmMin2=5\r\n"), std::string::npos);
    EXPECT_TRUE(MenuChecked(IDM_ALARM2));

    dlg = OpenFromMenu(clock, IDM_ALARM2);
    EXPECT_EQ(Caption(dlg), Sjis("アラーム 2 のセット（セットされています）"));
    EXPECT_EQ(Text(dlg, IDC_ALARMHOUR), "07");
    EXPECT_EQ(Text(dlg, IDC_ALARMMINUTE), "05");
    EXPECT_TRUE(Enabled(dlg, IDC_CLEAR));
}

// A weekday choice edited by hand outside the list opens as every day,
// and Set stores a choice that rings. Each start needs a process of its own.
TEST(AlarmDialog, AStoredWeekdayChoiceOutsideTheListOpensAsEveryDayAndSetsOneThatRings) {
    for (const char* stored : {"15", "-1", "12"}) {
        SCOPED_TRACE(stored);
        const pid_t child = fork();
        if (child == 0) {
            ClockHarness clock("2026-12-21 10:00:00");
            clock.WriteSettings(SettingsFile({"IntervalTime=0", "AlarmEnable1=0", "AlarmHour1=10", "AlarmMin1=1",
                                              "AlarmDayOrWeek1=340", std::string("AlarmWeek1=") + stored,
                                              "AlarmSound1=121", "AlarmPopup1=312"}));
            clock.Start("-N");
            HWND dlg = OpenFromMenu(clock, IDM_ALARM1);
            EXPECT_EQ(SendDlgItemMessage(dlg, IDC_WEEKDAYLIST, CB_GETCURSEL, 0, 0), 0);
            Click(clock, dlg, IDC_CONFIRM);
            EXPECT_EQ(clock.NewBox(), Sjis("アラームはセットされました"));
            EXPECT_EQ(Settings.Alarm[0].AlarmWeek, 0);
            EXPECT_NE(clock.ReadSettings().find("AlarmWeek1=0\r\n"), std::string::npos);
            clock.RunFor(2 * 60'000);
            const std::vector<std::string> sounds = clock.SoundRequests();
            EXPECT_NE(std::find(sounds.begin(), sounds.end(), "WPIPIPI"), sounds.end()) << "the alarm set rings";
            _exit(testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

TEST(AlarmDialog, OutOfRangeOrMissingValuesAreRefusedWithTheFocusOnTheField) {
    ClockHarness clock("2026-12-21 10:00:00");
    clock.Start("-N");
    HWND dlg = OpenFromMenu(clock, IDM_ALARM1);
    for (const char* hour : {"24", "", "x"}) {
        Type(clock, dlg, IDC_ALARMHOUR, hour);
        Click(clock, dlg, IDC_CONFIRM);
        EXPECT_EQ(clock.NewBox(), Sjis("アラーム時間は００時から２３時の範囲で指定してください")) << hour;
        EXPECT_TRUE(HasFocus(dlg, IDC_ALARMHOUR));
    }
    Type(clock, dlg, IDC_ALARMHOUR, "23");
    Type(clock, dlg, IDC_ALARMMINUTE, "60");
    Click(clock, dlg, IDC_CONFIRM);
    EXPECT_EQ(clock.NewBox(), Sjis("アラーム時間は００分から５９分の範囲で指定してください"));
    EXPECT_TRUE(HasFocus(dlg, IDC_ALARMMINUTE));

    Type(clock, dlg, IDC_ALARMMINUTE, "59");
    Click(clock, dlg, IDC_ALARMSOUND_WAVE);
    Click(clock, dlg, IDC_CONFIRM);
    EXPECT_EQ(clock.NewBox(), Sjis("アラームのサウンドファイルを指定して下さい"));
    EXPECT_TRUE(HasFocus(dlg, IDC_BROWSE));
    EXPECT_EQ(Settings.Alarm[0].AlarmEnable, 0);
    EXPECT_TRUE(IsWindow(dlg));
}

TEST(AlarmDialog, NoSoundAndNoWindowAsksAndYesTurnsTheBeepsOn) {
    ClockHarness clock("2026-12-21 10:00:00");
    clock.Start("-N");
    HWND dlg = OpenFromMenu(clock, IDM_ALARM1);
    Click(clock, dlg, IDC_ALARMSOUND_NONE);
    Click(clock, dlg, IDC_POPUP_NONE);
    clock.Screen().ScriptMessageBoxAnswer(IDNO);
    Click(clock, dlg, IDC_CONFIRM);
    EXPECT_EQ(clock.NewBox(), Sjis("サウンドおよびウィンドウの表示が指定されていません。\nアラームサウンドを有効にしてもよろしいですか？"));
    EXPECT_TRUE(HasFocus(dlg, IDC_POPUP_WINDOW));
    clock.Screen().ScriptMessageBoxAnswer(IDYES);
    Click(clock, dlg, IDC_CONFIRM);
    EXPECT_EQ(Settings.Alarm[0].AlarmSound, IDC_ALARMSOUND_BEEP);
    EXPECT_EQ(Settings.Alarm[0].AlarmEnable, 1);
}

TEST(AlarmDialog, ARepeatingFileWithoutAWindowAsksAndYesShowsTheWindow) {
    ClockHarness clock("2026-12-21 10:00:00");
    clock.WriteSettings(SettingsFile({"IntervalTime=0", "AlarmSound1=120", "AlarmWaveFileN1=C:\\RING.WAV"}));
    clock.Start("-N");
    HWND dlg = OpenFromMenu(clock, IDM_ALARM1);
    EXPECT_EQ(Text(dlg, IDC_WAVENAME), "RING.WAV");
    Click(clock, dlg, IDC_ALARMLOOP);
    Click(clock, dlg, IDC_POPUP_NONE);
    clock.Screen().ScriptMessageBoxAnswer(IDYES);
    Click(clock, dlg, IDC_CONFIRM);
    EXPECT_EQ(Settings.Alarm[0].AlarmPopup, IDC_POPUP_WINDOW);
    EXPECT_EQ(Settings.Alarm[0].AlarmLoop, 1);
}

TEST(AlarmDialog, ADatePassedIsRefusedButTodayAtAnHourPassedIsTaken) {
    ClockHarness clock("2026-12-21 10:00:00");
    clock.Start("-N");
    HWND dlg = OpenFromMenu(clock, IDM_ALARM1);
    Click(clock, dlg, IDC_ALARM_DATE);
    EXPECT_TRUE(Enabled(dlg, IDC_ALARMYEAR));
    EXPECT_FALSE(Enabled(dlg, IDC_WEEKDAYLIST));
    Spin(clock, dlg, IDC_DAYSPIN, SB_LINEDOWN);
    EXPECT_EQ(Text(dlg, IDC_ALARMDAY), "20");
    Click(clock, dlg, IDC_CONFIRM);
    EXPECT_EQ(clock.NewBox(), Sjis("指定された日付は既に過ぎています\n"));
    Spin(clock, dlg, IDC_DAYSPIN, SB_LINEUP);
    Type(clock, dlg, IDC_ALARMHOUR, "9");
    Click(clock, dlg, IDC_CONFIRM);
    EXPECT_EQ(Settings.Alarm[0].AlarmEnable, 1);
    EXPECT_EQ(Settings.Alarm[0].AlarmDay, 21);
    // It is already past 9:00 today: the next minute's check rings it.
    clock.RunFor(61'000);
    EXPECT_EQ(Settings.Alarm[0].AlarmEnable, 0);
}

TEST(AlarmDialog, TheDateSpinsWrapAndKeepTheDayInItsMonth) {
    ClockHarness clock("2026-12-21 10:00:00");
    clock.WriteSettings(SettingsFile({"IntervalTime=0", "AlarmDayOrWeek1=341", "AlarmEveryYear1=0",
                                      "AlarmYear1=2098", "AlarmMonth1=1", "AlarmDay1=31"}));
    clock.Start("-N");
    HWND dlg = OpenFromMenu(clock, IDM_ALARM1);
    Spin(clock, dlg, IDC_YEARSPIN, SB_LINEUP);
    EXPECT_EQ(Text(dlg, IDC_ALARMYEAR), "1995");
    Spin(clock, dlg, IDC_YEARSPIN, SB_LINEDOWN);
    EXPECT_EQ(Text(dlg, IDC_ALARMYEAR), "1995");
    Spin(clock, dlg, IDC_MONTHSPIN, SB_LINEDOWN);
    EXPECT_EQ(Text(dlg, IDC_ALARMMONTH), "12");
    for (int i = 0; i < 3; i++) Spin(clock, dlg, IDC_MONTHSPIN, SB_LINEUP);  // 12 -> 3
    EXPECT_EQ(Text(dlg, IDC_ALARMDAY), "28");  // cut in February 1995 and kept
    for (int i = 0; i < 3; i++) Spin(clock, dlg, IDC_DAYSPIN, SB_LINEUP);
    EXPECT_EQ(Text(dlg, IDC_ALARMDAY), "31");
    Spin(clock, dlg, IDC_MONTHSPIN, SB_LINEUP);  // April
    EXPECT_EQ(Text(dlg, IDC_ALARMDAY), "30");
    Spin(clock, dlg, IDC_DAYSPIN, SB_LINEUP);
    EXPECT_EQ(Text(dlg, IDC_ALARMDAY), "01");
    Spin(clock, dlg, IDC_HOURSPIN, SB_LINEDOWN);
    EXPECT_EQ(Text(dlg, IDC_ALARMHOUR), "23");
    Spin(clock, dlg, IDC_MINUTESPIN, SB_LINEDOWN);
    EXPECT_EQ(Text(dlg, IDC_ALARMMINUTE), "59");
    EXPECT_TRUE(HasFocus(dlg, IDC_ALARMMINUTE));
}

TEST(AlarmDialog, ClearAskedAndAnsweredNoComesBackWithTheFocusOnSet) {
    ClockHarness clock("2026-12-21 10:00:00");
    clock.WriteSettings(SettingsFile({"IntervalTime=0", "AlarmEnable3=1", "AlarmEYear3=2025"}));
    clock.Start("-N");
    HWND dlg = OpenFromMenu(clock, IDM_ALARM3);
    clock.Screen().ScriptMessageBoxAnswer(IDNO);
    Click(clock, dlg, IDC_CLEAR);
    EXPECT_EQ(clock.NewBox(), Sjis("アラーム設定を無効にして良いのですね？"));
    EXPECT_TRUE(IsWindowVisible(dlg));
    EXPECT_TRUE(HasFocus(dlg, IDC_CONFIRM));
    EXPECT_EQ(Settings.Alarm[2].AlarmEnable, 1);
    clock.Screen().ScriptMessageBoxAnswer(IDYES);
    Click(clock, dlg, IDC_CLEAR);
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_EQ(Settings.Alarm[2].AlarmEnable, 0);
    EXPECT_EQ(Settings.Alarm[2].AlarmEYear, 0);
    EXPECT_FALSE(MenuChecked(IDM_ALARM3));
}

TEST(AlarmDialog, CancelReadsTheFileBack) {
    ClockHarness clock("2026-12-21 10:00:00");
    clock.Start("-N");
    clock.Call([] { Settings.Hour24 = 1; });  // a change not yet saved
    HWND dlg = OpenFromMenu(clock, IDM_ALARM1);
    Type(clock, dlg, IDC_ALARMHOUR, "8");
    Click(clock, dlg, IDC_CANCEL);
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_EQ(Settings.Hour24, 0);
    EXPECT_EQ(Settings.Alarm[0].AlarmEnable, 0);
}

TEST(AlarmMessageDialog, AnEmptyMessageIsRefusedAndAMessageIsSavedAtOnce) {
    ClockHarness clock("2026-12-21 10:00:00");
    clock.Start("-N");
    HWND alarm = OpenFromMenu(clock, IDM_ALARM1);
    clock.Call([=] { SendMessage(alarm, WM_COMMAND, IDC_POPUP_MESSAGE, 0); });
    HWND message = GetActiveWindow();
    ASSERT_NE(message, alarm);
    EXPECT_FALSE(IsWindowVisible(alarm));
    Click(clock, message, IDC_CONFIRM);
    EXPECT_EQ(clock.NewBox(), Sjis("アラーム時刻に表示させるメッセージを入力して下さい"));
    EXPECT_TRUE(IsWindow(message));
    const std::string long_text(101, 'a');
    Type(clock, message, IDC_MESSAGEEDIT, long_text.c_str());
    Click(clock, message, IDC_CONFIRM);
    EXPECT_FALSE(IsWindow(message));
    EXPECT_TRUE(IsWindowVisible(alarm));
    EXPECT_EQ(std::string(Settings.Alarm[0].AlarmMsgString), long_text.substr(0, 100));
    EXPECT_NE(clock.ReadSettings().find("AlarmMsgString1=" + long_text.substr(0, 100) + "\r\n"), std::string::npos);
    EXPECT_TRUE(Checked(alarm, IDC_POPUP_MESSAGE));
    // Cancelling the alarm dialog keeps the message: it was saved already.
    Click(clock, alarm, IDC_CANCEL);
    EXPECT_EQ(std::string(Settings.Alarm[0].AlarmMsgString), long_text.substr(0, 100));
}

TEST(AlarmMessageDialog, CancellingWithoutAMessageFallsBackToNoWindow) {
    ClockHarness clock("2026-12-21 10:00:00");
    clock.Start("-N");
    HWND alarm = OpenFromMenu(clock, IDM_ALARM1);
    clock.Call([=] { SendMessage(alarm, WM_COMMAND, IDC_POPUP_MESSAGE, 0); });
    Click(clock, GetActiveWindow(), IDC_CANCEL);
    EXPECT_TRUE(Checked(alarm, IDC_POPUP_NONE));
}

}  // namespace
