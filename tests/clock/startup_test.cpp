// Start-up, the command line, the main window's messages and the end.
#include <gtest/gtest.h>

#include "clock_harness.h"
#include "res/resource.h"
#include "app/settings.h"
#include "sound/wave.h"
#include "shell/winmain.h"
#include "app/program.h"
#include "clock/caption.h"

namespace {

using Names = std::vector<std::string>;

struct SwitchCase {
    const char* line;
    SHORT noAbout, speakAndQuit;
};

TEST(CommandLine, SwitchesAnywhereInEitherCase) {
    const SwitchCase cases[] = {
        {"", 0, 0},        {"-N", 1, 0},    {"-n", 1, 0},     {"-X", 0, 1},    {"-x", 0, 1},
        {"-N-X", 1, 1},    {"-NX", 1, 0},   {"--X", 0, 0},    {"/X", 0, 0},    {"- X", 0, 0},
        {"a -x b", 0, 1},  {"-", 0, 0},     {"-q -n", 1, 0},  {"x-nx", 1, 0},
    };
    for (const SwitchCase& c : cases) {
        NoStartupAbout = 0;
        SpeakAndQuit = 1;
        ParseCommandLine(c.line);
        EXPECT_EQ(NoStartupAbout, c.noAbout) << '"' << c.line << '"';
        EXPECT_EQ(SpeakAndQuit, c.speakAndQuit) << '"' << c.line << '"';
    }
}

TEST(Startup, SpeakAndQuitAnnouncesOnceAndLeavesTheFileAsCreationWroteIt) {
    ClockHarness clock("2026-12-20 13:47:00");
    clock.Start("-X");
    clock.RunFor(10'000);
    ASSERT_TRUE(clock.Finished());
    EXPECT_EQ(clock.ExitCode(), 0);
    EXPECT_EQ(clock.SoundRequests(), (Names{"WPRETIME", "WCLKPM", "WCLK01H", "WCLK40", "WCLK07M", "WCLK_DESU"}));
    // Creation's save, every key with its default; no second save at the end
    // (it would have written where the icon was).
    EXPECT_EQ(clock.ReadSettings(), FirstStartFile());
    EXPECT_TRUE(clock.Screen().MessageBoxes().empty());
}

TEST(Startup, WithoutAWaveDeviceItRefusesAndWritesNothing) {
    ClockHarness clock("2026-12-20 13:47:00", {.wave_out = 0});
    clock.Start("-N");
    ASSERT_TRUE(clock.Finished());
    EXPECT_EQ(clock.ExitCode(), 0);
    const auto& boxes = clock.Screen().MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, 0);
    EXPECT_EQ(boxes[0].caption, "Nozo Clock\xA5S");
    // "ＷＡＶＥオーディオデバイスがありません\nアプリケーションを終了します"
    EXPECT_EQ(boxes[0].text.substr(0, 8), "\x82\x76\x82\x60\x82\x75\x82\x64");
    EXPECT_NE(boxes[0].text.find('\n'), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(clock.SettingsPath()));
}

TEST(Startup, ElevenWaveDevicesCountAsTen) {
    ClockHarness clock("2026-12-20 13:47:00", {.wave_out = 11});
    clock.Start("-N");
    EXPECT_EQ(WaveDeviceCount, 10);
}

TEST(Startup, TheClockIsAnIconTitledWithTheProduct) {
    ClockHarness clock;
    clock.Start("-N");
    ASSERT_FALSE(clock.Finished());
    EXPECT_TRUE(IsIconic(MainWindow));
    EXPECT_TRUE(IsWindowVisible(MainWindow));
    char title[40];
    GetWindowText(MainWindow, title, sizeof title);
    EXPECT_STREQ(title, "Nozo Clock\xA5S");
    EXPECT_EQ(FindWindow("Nozo Clock\xA5S", nullptr), MainWindow);
}

TEST(Startup, HideIconKeepsTheWindowHidden) {
    ClockHarness clock;
    clock.WriteSettings(SettingsFile({"IntervalTime=30", "HideIcon=1"}));
    clock.Start("-N");
    EXPECT_FALSE(IsWindowVisible(MainWindow));
}

TEST(Startup, RestorePositionMovesToMinus31ButNotToMinus32) {
    {
        ClockHarness clock;
        clock.WriteSettings(SettingsFile({"IntervalTime=30", "RestorePosition=1", "IconPosX=-31", "IconPosY=0"}));
        clock.Start("-N");
        RECT rect;
        GetWindowRect(MainWindow, &rect);
        EXPECT_EQ(rect.left, -31);
        EXPECT_EQ(rect.top, 0);
        clock.Close();
        EXPECT_NE(clock.ReadSettings().find("IconPosX=-31\r\nIconPosY=0\r\n"), std::string::npos);
    }
}

// The icon is placed before it is first shown: while the About box of the
// start is open it already stands where it was saved.
TEST(Startup, TheRestoredIconIsInPlaceWhenItFirstShows) {
    ClockHarness clock;
    clock.WriteSettings(SettingsFile({"IntervalTime=30", "RestorePosition=1", "IconPosX=500", "IconPosY=300"}));
    clock.Start("");
    ASSERT_NE(GetActiveWindow(), MainWindow) << "the About box is open";
    RECT rect;
    GetWindowRect(MainWindow, &rect);
    EXPECT_TRUE(IsWindowVisible(MainWindow) && IsIconic(MainWindow));
    EXPECT_EQ(rect.left, 500);
    EXPECT_EQ(rect.top, 300);
}

// The icon stands where an icon with no place of its own goes: the first
// free slot, which a window made an icon in its stead takes.
TEST(Startup, APositionOfMinus32IsNoPosition) {
    ClockHarness clock;
    clock.WriteSettings(SettingsFile({"IntervalTime=30", "RestorePosition=1", "IconPosX=-32", "IconPosY=5"}));
    clock.Start("-N");
    RECT icon, probe;
    GetWindowRect(MainWindow, &icon);
    EXPECT_NE(icon.left, -32);
    EXPECT_NE(icon.top, 5);
    clock.Call([&] {
        win16::testing::RegisterProgramClass("Probe", DefWindowProc);
        ShowWindow(MainWindow, SW_HIDE);
        HWND window = CreateWindow("Probe", "probe", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, hInst, NULL);
        ShowWindow(window, SW_SHOWMINNOACTIVE);
        GetWindowRect(window, &probe);
        DestroyWindow(window);
    });
    EXPECT_EQ(icon.left, probe.left);
    EXPECT_EQ(icon.top, probe.top);
}

TEST(MainWindow, RequestsToSpeakAnnounceTheTimeAndTheWindowStaysAnIcon) {
    ClockHarness clock("2026-12-20 09:05:00");
    clock.Start("-N");
    Settings.PreChime = 0;
    Settings.TalkAmPm = 0;
    const Names nineOhFive = {"WCLK09H", "WCLK05M", "WCLK_DESU"};
    for (UINT message : {(UINT)WM_SPEAKTIME, (UINT)WM_NCLBUTTONDBLCLK, (UINT)WM_NCRBUTTONDOWN}) {
        clock.Sound().Clear();
        clock.Call([=] { SendMessage(MainWindow, message, HTCAPTION, 0); });
        EXPECT_EQ(clock.SoundRequests(), nineOhFive) << message;
        EXPECT_TRUE(IsIconic(MainWindow));
    }
    clock.Sound().Clear();
    clock.Call([] { PostMessage(MainWindow, WM_COMMAND, 2304, 0); });
    clock.RunUntilIdle();
    EXPECT_EQ(clock.SoundRequests(), nineOhFive);
    clock.Call([] { EXPECT_EQ(SendMessage(MainWindow, WM_QUERYOPEN, 0, 0), 0); });
    clock.Call([] { ShowWindow(MainWindow, SW_RESTORE); });
    EXPECT_TRUE(IsIconic(MainWindow));
}

TEST(MainWindow, ClosingEndsTheLoopWithZeroAndSaves) {
    ClockHarness clock;
    clock.Start("-N");
    clock.Call([] { Settings.Hour24 = 1; });
    clock.Close();
    ASSERT_TRUE(clock.Finished());
    EXPECT_EQ(clock.ExitCode(), 0);
    EXPECT_NE(clock.ReadSettings().find("Hour24=1\r\n"), std::string::npos);
}

TEST(MainWindow, TheClockTimerKeepsTheTitleFollowingTheMinutes) {
    ClockHarness clock;
    clock.Start("-N");
    clock.Call([] { Settings.CaptionType = 161; TitleShowsTime = 1; });
    clock.RunFor(61'000);
    char title[40];
    GetWindowText(MainWindow, title, sizeof title);
    EXPECT_STREQ(title, "01:48 PM");
}

}  // namespace
