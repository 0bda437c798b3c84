// The notices, About, the other settings, the interval, the volume and the
// file browser, as the user works them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "alarm/ring.h"
#include "clock/caption.h"
#include "dialog_helpers.h"
#include "kernel/cp932.h"
#include "res/resource.h"
#include "app/settings.h"
#include "dialogs/filedlg.h"
#include "app/program.h"
#include "alarm/notice.h"
#include "dialogs/aboutdlg.h"
#include "app/help.h"
#include "user/frame/window_surface.h"

namespace {

TEST(AlarmNotice, ALoopingAlarmShowsTheNoticeUntilOkWhichStopsTheSound) {
    ClockHarness clock("2026-12-21 09:59:50");
    clock.WriteSettings(SettingsFile({"IntervalTime=30", "TimeSound=6", "AlarmEnable1=1", "AlarmHour1=10",
                                      "AlarmMin1=0", "AlarmSound1=120", "AlarmLoop1=1", "AlarmPopup1=310",
                                      "AlarmWaveFileN1=C:\\ring.wav", "SetVolume=1", "WaveVolume=2"}));
    clock.Start("-N");
    clock.Call([] { waveOutSetVolume(0, 0xFFFFFFFF); });
    clock.RunFor(20'000);
    ASSERT_NE(AlarmNoticeWindow, 0);
    EXPECT_EQ(Caption(AlarmNoticeWindow), "Nozo Clock\xA5S");
    EXPECT_EQ(AlarmSoundLooping, 1);
    // Esc does nothing; OK closes it, stops the file and gives the volume back.
    clock.Call([] { SetFocus(GetDlgItem(AlarmNoticeWindow, IDC_CONFIRM)); });
    Press(clock, VK_ESCAPE);
    ASSERT_NE(AlarmNoticeWindow, 0);
    Press(clock, VK_RETURN);
    EXPECT_EQ(AlarmNoticeWindow, 0);
    EXPECT_EQ(AlarmSoundLooping, 0);
    EXPECT_EQ(clock.SoundRequests().back(), "-");
    clock.Call([] {
        DWORD volume = 0;
        waveOutGetVolume(0, &volume);
        EXPECT_EQ(volume, 0xFFFFFFFFu);
    });
    // The next interval sound plays again.
    clock.RunFor(30 * 60'000);
    EXPECT_EQ(clock.SoundRequests().back(), "WPIPIPI");
}

TEST(AlarmNotice, TheMessageNoticeShowsTheAlarmsTextAndOnlyOneNoticeOpens) {
    ClockHarness clock("2026-12-21 07:59:50");
    clock.WriteSettings(SettingsFile({"IntervalTime=0", "AlarmEnable1=1", "AlarmHour1=8", "AlarmMin1=0",
                                      "AlarmSound1=122", "AlarmPopup1=311", "AlarmMsgString1=Wake up",
                                      "AlarmEnable2=1", "AlarmHour2=8", "AlarmMin2=0", "AlarmSound2=122",
                                      "AlarmPopup2=310"}));
    clock.Start("-N");
    clock.RunFor(20'000);
    ASSERT_NE(AlarmNoticeWindow, 0);
    EXPECT_EQ(Text(AlarmNoticeWindow, IDC_NOTICETEXT), "Wake up");
    int notices = 0;
    EnumTaskWindows(GetCurrentTask(), [](HWND hwnd, LPARAM count) -> BOOL {
        char name[16];
        GetClassName(hwnd, name, sizeof name);
        if (std::string(name) == "#32770" && IsWindowVisible(hwnd)) ++*reinterpret_cast<int*>(count);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&notices));
    EXPECT_EQ(notices, 1);
    // Activating the clock activates the notice.
    clock.Call([] { SendMessage(MainWindow, WM_ACTIVATE, WA_ACTIVE, 0); });
    EXPECT_EQ(GetActiveWindow(), AlarmNoticeWindow);
}

// The dialogs of the clock on the screen, topmost first.
std::vector<HWND> DialogsTopFirst() {
    std::vector<HWND> dialogs;
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != 0; w = GetWindow(w, GW_HWNDNEXT)) {
        char name[16] = "";
        GetClassName(w, name, sizeof name);
        if (std::string(name) == "#32770" && IsWindowVisible(w)) dialogs.push_back(w);
    }
    return dialogs;
}

// A looping alarm at 10:00 with its notice.
std::string LoopingNoticeAtTen() {
    return SettingsFile({"IntervalTime=0", "AlarmEnable1=1", "AlarmHour1=10", "AlarmMin1=0", "AlarmSound1=120",
                         "AlarmLoop1=1", "AlarmPopup1=310", "AlarmWaveFileN1=C:\\ring.wav"});
}

// An alarm that rings while a settings dialog runs shows its notice over
// it, and Enter on the notice presses its OK there too.
TEST(AlarmNotice, OverASettingsDialogEnterPressesItsOk) {
    ClockHarness clock("2026-12-21 09:59:50");
    clock.WriteSettings(LoopingNoticeAtTen());
    clock.Start("-N");
    const HWND options = OpenFromMenu(clock, IDM_OPTIONS);
    clock.RunFor(15'000);
    ASSERT_NE(AlarmNoticeWindow, 0);
    EXPECT_EQ(DialogsTopFirst(), (std::vector<HWND>{AlarmNoticeWindow, options}));
    EXPECT_EQ(GetActiveWindow(), AlarmNoticeWindow);
    clock.RunFor(2000);
    ASSERT_EQ(AlarmSoundLooping, 1);
    Press(clock, VK_RETURN);
    EXPECT_EQ(AlarmNoticeWindow, 0) << "Enter pressed OK";
    EXPECT_EQ(AlarmSoundLooping, 0);
    EXPECT_EQ(clock.SoundRequests().back(), "-");
    EXPECT_TRUE(IsWindow(options));
    EXPECT_EQ(GetActiveWindow(), options);
    Click(clock, options, IDC_CANCEL);
}

// A box that opens while the notice is open waits above it for its answer
// and keeps the keyboard, though the notice pulls itself forward every
// second; answered, the notice comes forward again.
TEST(AlarmNotice, ABoxOpenedOverItIsNeverCoveredAndKeepsTheKeyboard) {
    ClockHarness clock("2026-12-21 09:59:50");
    clock.WriteSettings(LoopingNoticeAtTen());
    clock.Start("-N");
    clock.RunFor(15'000);
    ASSERT_NE(AlarmNoticeWindow, 0);
    const HWND notice = AlarmNoticeWindow;
    const HWND alarm = OpenFromMenu(clock, IDM_ALARM2);
    ASSERT_NE(alarm, notice);
    clock.RunFor(3000);
    EXPECT_EQ(DialogsTopFirst().front(), alarm) << "a dialog opened after the notice stays above it";
    EXPECT_EQ(GetActiveWindow(), alarm);
    clock.Screen().HoldNextMessageBox();
    clock.Call([=] { SendMessage(alarm, WM_COMMAND, IDC_CONFIRM, MAKELPARAM(GetDlgItem(alarm, IDC_CONFIRM), BN_CLICKED)); });
    ASSERT_TRUE(clock.Screen().MessageBoxOpen());
    const HWND box = clock.Screen().OpenMessageBoxWindow();
    EXPECT_EQ(clock.NewBox(), Sjis("アラームはセットされました"));
    const int raises = clock.Screen().Raises(notice);
    clock.RunFor(3000);
    EXPECT_GT(clock.Screen().Raises(notice), raises) << "the notice still pulls itself forward";
    EXPECT_EQ(DialogsTopFirst(), (std::vector<HWND>{box, notice}));  // the alarm dialog hid itself
    EXPECT_EQ(GetActiveWindow(), box);
    clock.Call([=] { SetActiveWindow(notice); });
    EXPECT_EQ(GetActiveWindow(), box) << "activating the notice hands the keyboard to the box";
    Press(clock, VK_RETURN);
    EXPECT_FALSE(clock.Screen().MessageBoxOpen()) << "the box took the Enter";
    EXPECT_TRUE(IsWindow(notice));
    clock.RunUntilIdle();
    EXPECT_FALSE(IsWindow(alarm));
    clock.RunFor(1000);
    EXPECT_EQ(DialogsTopFirst(), (std::vector<HWND>{notice}));
    EXPECT_EQ(GetActiveWindow(), notice);
}

TEST(About, AtStartUpItClosesByItselfAfterTwoSeconds) {
    ClockHarness clock("2026-12-21 10:00:00");
    clock.Start("");
    HWND about = GetActiveWindow();
    ASSERT_NE(about, MainWindow);
    EXPECT_EQ(Text(about, IDC_ABOUTTITLE), Sjis("ノゾ･トーキング･クロック･スーパー"));
    EXPECT_EQ(Text(about, IDC_ABOUTVERSION), "Version 1.20S");
    clock.RunFor(1500);
    EXPECT_TRUE(IsWindow(about));
    clock.RunFor(1000);
    EXPECT_FALSE(IsWindow(about));
    EXPECT_EQ(AboutCountdown, 0);
}

TEST(About, FromTheMenuItStaysUntilOkAndEscapeDoesNothing) {
    ClockHarness clock("2026-12-21 10:00:00");
    clock.Start("-N");
    HWND about = OpenFromMenu(clock, IDM_ABOUT);
    clock.RunFor(10'000);
    EXPECT_TRUE(IsWindow(about));
    Press(clock, VK_ESCAPE);
    EXPECT_TRUE(IsWindow(about));
    Press(clock, VK_RETURN);
    EXPECT_FALSE(IsWindow(about));
}

TEST(OtherSettings, ACaptionChoiceShowsAtOnceAndCancelPutsItBack) {
    ClockHarness clock("2026-12-21 10:07:00");
    clock.Start("-N");
    HWND dlg = OpenFromMenu(clock, IDM_OPTIONS);
    EXPECT_TRUE(Checked(dlg, IDC_CAPTION_NONE));
    Click(clock, dlg, IDC_CAPTION_TIME);
    EXPECT_EQ(Caption(MainWindow), "10:07 AM");
    Click(clock, dlg, IDC_HOUR24);
    EXPECT_EQ(Caption(MainWindow), "10:07");
    // Enter and Esc close nothing here.
    Press(clock, VK_RETURN);
    Press(clock, VK_ESCAPE);
    EXPECT_TRUE(IsWindow(dlg));
    Click(clock, dlg, IDC_CANCEL);
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_EQ(Settings.CaptionType, 160);
    EXPECT_EQ(Caption(MainWindow), "Nozo Clock\xA5S");
    clock.RunFor(2 * 60'000);
    EXPECT_EQ(Caption(MainWindow), "Nozo Clock\xA5S");
}

TEST(OtherSettings, HidingTheIconAsksAndHidesOnlyWhenOkIsPressed) {
    ClockHarness clock("2026-12-21 10:07:00");
    clock.Start("-N");
    HWND dlg = OpenFromMenu(clock, IDM_OPTIONS);
    clock.Screen().ScriptMessageBoxAnswer(IDNO);
    Click(clock, dlg, IDC_HIDEICON);
    EXPECT_EQ(clock.NewBox(), Sjis("アイコンは表示されなくなりますが良いですか？"));
    EXPECT_FALSE(Checked(dlg, IDC_HIDEICON));
    EXPECT_EQ(Settings.HideIcon, 0);
    clock.Screen().ScriptMessageBoxAnswer(IDYES);
    Click(clock, dlg, IDC_HIDEICON);
    EXPECT_EQ(Settings.HideIcon, 1);
    EXPECT_TRUE(IsWindowVisible(MainWindow));
    Click(clock, dlg, IDC_CONFIRM);
    EXPECT_FALSE(IsWindowVisible(MainWindow));
    EXPECT_NE(clock.ReadSettings().find("HideIcon=1\r\n"), std::string::npos);
}

TEST(IntervalSettings, TheWallClockTakesThirtyMinutesAndCancelRestoresTheFile) {
    ClockHarness clock("2026-12-21 10:07:00");
    clock.WriteSettings(SettingsFile({"IntervalTime=5", "TimeSound=3"}));
    clock.Start("-N");
    HWND dlg = OpenFromMenu(clock, IDM_INTERVAL);
    EXPECT_TRUE(Checked(dlg, IDC_INTERVAL_5MIN));
    Click(clock, dlg, IDC_SOUND_WALLCLOCK);
    EXPECT_TRUE(Checked(dlg, IDC_INTERVAL_30MIN));
    EXPECT_FALSE(Checked(dlg, IDC_INTERVAL_5MIN));
    EXPECT_FALSE(Enabled(dlg, IDC_INTERVAL_1MIN));
    EXPECT_EQ(Settings.IntervalTime, IDC_INTERVAL_30MIN);
    Click(clock, dlg, IDC_SOUND_KINKON);
    EXPECT_TRUE(Enabled(dlg, IDC_INTERVAL_1MIN));
    Click(clock, dlg, IDC_CANCEL);
    EXPECT_EQ(Settings.IntervalTime, IDC_INTERVAL_5MIN);
    EXPECT_EQ(Settings.TimeSound, IDC_SOUND_VOICE);
}

std::vector<uint32_t> DialogPixels(HWND dlg) {
    const win16::gdi::Surface* surface = win16::user::WindowSurface(dlg);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < surface->Height(); y++)
        for (int x = 0; x < surface->Width(); x++) pixels.push_back(surface->At(x, y));
    return pixels;
}

// What the dialog shows after a choice is what a fresh paint shows: the
// buttons that the wall clock disables look disabled at once.
TEST(IntervalSettings, TheWallClockDrawsTheButtonsItDisablesAsDisabled) {
    ClockHarness clock("2026-12-21 10:07:00");
    clock.WriteSettings(SettingsFile({"IntervalTime=5", "TimeSound=3"}));
    clock.Start("-N");
    HWND dlg = OpenFromMenu(clock, IDM_INTERVAL);
    clock.RunUntilIdle();
    Click(clock, dlg, IDC_SOUND_WALLCLOCK);
    ASSERT_FALSE(Enabled(dlg, IDC_INTERVAL_1MIN));
    const std::vector<uint32_t> shown = DialogPixels(dlg);
    clock.Call([=] {
        InvalidateRect(dlg, NULL, TRUE);
        for (HWND child = GetWindow(dlg, GW_CHILD); child != 0; child = GetWindow(child, GW_HWNDNEXT))
            InvalidateRect(child, NULL, TRUE);
    });
    clock.RunUntilIdle();
    const std::vector<uint32_t> repainted = DialogPixels(dlg);
    ASSERT_EQ(shown.size(), repainted.size());
    size_t differing = 0;
    for (size_t i = 0; i < shown.size(); i++) differing += shown[i] != repainted[i];
    EXPECT_EQ(differing, 0u);
}

TEST(IntervalSettings, AWaveChoiceWithoutAFileIsRefusedAndTheTestTakesTheEnding) {
    ClockHarness clock("2026-12-21 10:07:00");
    clock.Start("-N");
    HWND dlg = OpenFromMenu(clock, IDM_INTERVAL);
    clock.Call([=] { SendDlgItemMessage(dlg, IDC_ENDINGLIST, CB_SETCURSEL, 1, 0); });
    clock.Sound().Clear();
    Click(clock, dlg, IDC_SOUNDTEST);
    EXPECT_EQ(clock.SoundRequests().back(), "WCLK_YO");
    Click(clock, dlg, IDC_SOUND_WAVEFILE);
    EXPECT_TRUE(Enabled(dlg, IDC_BROWSEINTERVAL));
    clock.Sound().Clear();
    Click(clock, dlg, IDC_SOUNDTEST);
    EXPECT_TRUE(clock.SoundRequests().empty());
    Click(clock, dlg, IDC_CONFIRM);
    EXPECT_EQ(clock.NewBox(), Sjis("サウンドファイルを指定して下さい"));
    EXPECT_TRUE(IsWindow(dlg));
    EXPECT_TRUE(HasFocus(dlg, IDC_BROWSEINTERVAL));
}

// The volume dialog from its button in the other settings dialog.
HWND OpenVolume(ClockHarness& clock, HWND options) {
    clock.Call([=] { SendMessage(options, WM_COMMAND, IDC_VOLUMEBUTTON, 0); });
    return GetActiveWindow();
}

TEST(Volume, TheLevelMovesWithinOneToTenAndOnlyOkTakesIt) {
    ClockHarness clock("2026-12-21 10:07:00");
    clock.WriteSettings(SettingsFile({"IntervalTime=0", "SetVolume=1", "WaveVolume=1"}));
    clock.Start("-N");
    HWND options = OpenFromMenu(clock, IDM_OPTIONS);
    HWND dlg = OpenVolume(clock, options);
    ASSERT_NE(dlg, options);
    auto scroll = [&](WPARAM code, int pos = 0) {
        clock.Call([=] { SendMessage(dlg, WM_HSCROLL, code, MAKELPARAM(pos, GetDlgItem(dlg, IDC_VOLUMEBAR))); });
        return Text(dlg, IDC_VOLUMETEXT);
    };
    EXPECT_EQ(Text(dlg, IDC_VOLUMETEXT), "01");
    EXPECT_EQ(scroll(SB_LINEUP), "01");
    EXPECT_EQ(scroll(SB_PAGEDOWN), "02");
    EXPECT_EQ(scroll(SB_THUMBTRACK, 9), "02");
    EXPECT_EQ(scroll(SB_THUMBPOSITION, 10), "10");
    EXPECT_EQ(scroll(SB_LINEDOWN), "10");
    Click(clock, dlg, IDC_SOUNDTEST);
    EXPECT_EQ(Settings.WaveVolume, 1);  // the test leaves it as it was
    Click(clock, dlg, IDC_CANCEL);
    EXPECT_EQ(Settings.WaveVolume, 1);
    dlg = OpenVolume(clock, options);
    scroll(SB_PAGEDOWN);
    Click(clock, dlg, IDC_SETVOLUME);
    EXPECT_EQ(Settings.SetVolume, 0);
    EXPECT_FALSE(Enabled(dlg, IDC_VOLUMEBAR));
    Click(clock, dlg, IDC_CONFIRM);
    EXPECT_EQ(Settings.WaveVolume, 2);
}

// The test button is disabled while it speaks; the keyboard comes back
// to it afterwards.
TEST(Volume, AfterTheTestTheKeyboardStillWorks) {
    ClockHarness clock("2026-12-21 10:07:00");
    clock.WriteSettings(SettingsFile({"IntervalTime=0", "SetVolume=1", "WaveVolume=3"}));
    clock.Start("-N");
    HWND options = OpenFromMenu(clock, IDM_OPTIONS);
    HWND dlg = OpenVolume(clock, options);
    ASSERT_NE(dlg, options);
    clock.Call([=] { SetFocus(GetDlgItem(dlg, IDC_SOUNDTEST)); });
    const uint64_t since = clock.Now();
    Press(clock, VK_SPACE);
    EXPECT_FALSE(clock.SoundRequestsSince(since).empty()) << "Space pressed the test button";
    EXPECT_TRUE(HasFocus(dlg, IDC_SOUNDTEST));
    Press(clock, VK_TAB);
    EXPECT_TRUE(IsChild(dlg, GetFocus()) && !HasFocus(dlg, IDC_SOUNDTEST)) << "Tab moves on";
    Press(clock, VK_RETURN);
    EXPECT_FALSE(IsWindow(dlg)) << "Enter ends the dialog";
}

TEST(FileBrowser, ATypedNameFindsItsWaveFileAndTheDirectoryIsPutBack) {
    ClockHarness clock("2026-12-21 10:07:00");
    const std::filesystem::path sounds = clock.SettingsPath().parent_path() / "sounds";
    std::filesystem::create_directory(sounds);
    std::ofstream(sounds / "chime.wav") << "RIFF";
    std::ofstream(sounds / "notes.txt") << "x";
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(sounds.parent_path());
    clock.Start("-N");
    HWND alarm = OpenFromMenu(clock, IDM_ALARM1);
    Click(clock, alarm, IDC_ALARMSOUND_WAVE);
    clock.Call([=] { SendMessage(alarm, WM_COMMAND, IDC_BROWSE, 0); });
    HWND browser = GetActiveWindow();
    ASSERT_NE(browser, alarm);
    Type(clock, browser, IDC_FILENAME, "SOUNDS\\");
    Click(clock, browser, IDC_CONFIRM);
    EXPECT_EQ(Text(browser, IDC_FILENAME), "*.WAV");
    const int count = (int)SendDlgItemMessage(browser, IDC_FILELIST, LB_GETCOUNT, 0, 0);
    std::vector<std::string> entries;
    for (int i = 0; i < count; i++) {
        char entry[80];
        SendDlgItemMessage(browser, IDC_FILELIST, LB_GETTEXT, i, (LPARAM)entry);
        entries.push_back(entry);
    }
    EXPECT_NE(std::find(entries.begin(), entries.end(), "chime.wav"), entries.end());
    EXPECT_EQ(std::find(entries.begin(), entries.end(), "notes.txt"), entries.end());
    EXPECT_NE(std::find(entries.begin(), entries.end(), "[..]"), entries.end());
    Type(clock, browser, IDC_FILENAME, "CHIME");
    Click(clock, browser, IDC_CONFIRM);
    EXPECT_FALSE(IsWindow(browser));
    EXPECT_EQ(Text(alarm, IDC_WAVENAME), "chime.wav");
    EXPECT_EQ(std::filesystem::current_path(), sounds.parent_path());
    Click(clock, alarm, IDC_CONFIRM);
    const std::string path = Settings.Alarm[0].AlarmWaveFileN;
    EXPECT_EQ(path.substr(path.size() - 17), "\\sounds\\chime.wav") << path;
    std::filesystem::current_path(before);
}

// 表 is 0x95 0x5C in code page 932: its second byte is a backslash's.
TEST(FileBrowser, ADirectoryWhoseLastCharacterEndsInTheBackslashByteIsListed) {
    ClockHarness clock("2026-12-21 10:07:00");
    const std::filesystem::path home = clock.SettingsPath().parent_path();
    std::filesystem::create_directory(home / "表");
    std::ofstream(home / "表" / "bell.wav") << "RIFF";
    std::filesystem::current_path(home);
    clock.Start("-N");
    HWND alarm = OpenFromMenu(clock, IDM_ALARM1);
    Click(clock, alarm, IDC_ALARMSOUND_WAVE);
    clock.Call([=] { SendMessage(alarm, WM_COMMAND, IDC_BROWSE, 0); });
    HWND browser = GetActiveWindow();
    Type(clock, browser, IDC_FILENAME, Sjis("表").c_str());
    Click(clock, browser, IDC_CONFIRM);  // a bare directory name: listed with every file
    EXPECT_EQ(Text(browser, IDC_FILENAME), "*.*");
    Type(clock, browser, IDC_FILENAME, "BELL");
    Click(clock, browser, IDC_CONFIRM);
    EXPECT_FALSE(IsWindow(browser));
    EXPECT_EQ(Text(alarm, IDC_WAVENAME), "bell.wav");
    // 表's second byte is not taken for the directory's closing backslash:
    // one is added after it.
    const std::string directory = BrowseDirectory;
    const std::string ending = Sjis("表") + "\\";
    ASSERT_GE(directory.size(), ending.size());
    EXPECT_EQ(directory.substr(directory.size() - ending.size()), ending);
}

// A help file that is missing, not a file, or damaged is reported the same
// way, and the clock runs on.
class UnreadableHelp : public ::testing::TestWithParam<std::string> {};

// A clock that is not installed looks for its help beside itself only,
// never among the installed data directories, though one holds the help.
TEST_P(UnreadableHelp, IsReportedAndChangesNothing) {
    ClockHarness clock("2026-12-21 10:07:00");
    const std::filesystem::path help = clock.SettingsPath().parent_path() / "nozo.hlp";
    std::filesystem::create_symlink(NOZOS_TEST_WINHELP, help.parent_path() / "winhelp");
    const std::filesystem::path installed = clock.Directory() / "share";
    std::filesystem::create_directories(installed / "nozos");
    std::filesystem::create_symlink(NOZOS_TEST_HELPFILE, installed / "nozos" / "nozo.hlp");
    setenv("XDG_DATA_DIRS", installed.c_str(), 1);
    if (GetParam() == "directory") std::filesystem::create_directory(help);
    if (GetParam() == "fifo") {
        ASSERT_EQ(mkfifo(help.c_str(), 0600), 0);
    }
    if (GetParam() == "damaged") std::ofstream(help) << "W16HLP\x01";
    clock.Start("-N");
    const size_t boxes = clock.Screen().MessageBoxes().size();
    clock.Call([] { SendMessage(MainWindow, WM_SYSCOMMAND, IDM_HELP, 0); });
    unsetenv("XDG_DATA_DIRS");
    ASSERT_EQ(clock.Screen().MessageBoxes().size(), boxes + 1) << "a box says so";
    EXPECT_EQ(clock.Screen().MessageBoxes().back().text, Sjis("ヘルプが開けませんでした"));
    EXPECT_EQ(clock.Screen().MessageBoxes().back().caption, "Nozo Clock\xA5S");
    EXPECT_EQ(HelpOpen, 0);
    EXPECT_TRUE(IsWindow(MainWindow));
}

INSTANTIATE_TEST_SUITE_P(Help, UnreadableHelp, ::testing::Values("missing", "directory", "fifo", "damaged"));

// With the viewer and nozo.hlp beside the program, the interval dialog's
// help opens the viewer, and closing the dialog closes it again.
TEST(Help, OpenedFromADialogClosesWithIt) {
    ClockHarness clock("2026-12-21 10:07:00");
    const std::filesystem::path beside = clock.SettingsPath().parent_path();
    std::filesystem::create_symlink(NOZOS_TEST_WINHELP, beside / "winhelp");
    std::filesystem::create_symlink(NOZOS_TEST_HELPFILE, beside / "nozo.hlp");
    clock.Start("-N");
    HWND dlg = OpenFromMenu(clock, IDM_INTERVAL);
    const size_t boxes = clock.Screen().MessageBoxes().size();
    Click(clock, dlg, IDC_HELPBUTTON);
    EXPECT_EQ(clock.Screen().MessageBoxes().size(), boxes);
    EXPECT_EQ(HelpOpen, 1);
    Click(clock, dlg, IDC_HELPBUTTON);  // a second topic request keeps it open
    EXPECT_EQ(HelpOpen, 1);
    Click(clock, dlg, IDC_CONFIRM);
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_EQ(HelpOpen, 0);
    EXPECT_EQ(clock.Screen().MessageBoxes().size(), boxes);
}

}  // namespace
