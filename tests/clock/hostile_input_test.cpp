// What a user can throw at the dialogs: a paste far beyond a field's limit,
// typing past the limit, a double-byte character that would not fit, and a
// browser pointed at a directory that is not there or cannot be read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "dialog_helpers.h"
#include "res/resource.h"
#include "app/settings.h"
#include "app/program.h"
#include "user/controls/control_clipboard.h"

namespace {

HWND OpenMessageDialog(ClockHarness& clock) {
    HWND alarm = OpenFromMenu(clock, IDM_ALARM1);
    clock.Call([=] { SendMessage(alarm, WM_COMMAND, IDC_POPUP_MESSAGE, 0); });
    return GetActiveWindow();
}

TEST(HostileInput, APasteOfTenKilobytesStopsAtTheFieldsLimit) {
    ClockHarness clock;
    clock.Start("-N");
    HWND dlg = OpenMessageDialog(clock);
    win16::user::Clipboard().SetText(std::string(10 * 1024, 'p'));
    clock.Call([=] { SendDlgItemMessage(dlg, IDC_MESSAGEEDIT, WM_PASTE, 0, 0); });
    // What the field shows is what is kept: nothing is dropped on OK.
    EXPECT_EQ(Text(dlg, IDC_MESSAGEEDIT), std::string(100, 'p'));
    Click(clock, dlg, IDC_CONFIRM);
    EXPECT_EQ(std::string(Settings.Alarm[0].AlarmMsgString), std::string(100, 'p'));
}

TEST(HostileInput, ADoubleByteCharacterThatWouldNotFitIsRefusedWhole) {
    ClockHarness clock;
    clock.Start("-N");
    HWND dlg = OpenMessageDialog(clock);
    HWND edit = GetDlgItem(dlg, IDC_MESSAGEEDIT);
    clock.Call([=] {
        SetFocus(edit);
        for (int i = 0; i < 99; i++) SendMessage(edit, WM_CHAR, 'a', 1);
        // あ is 0x82 0xA0: one byte of room is left, not two.
        SendMessage(edit, WM_CHAR, 0x82, 1);
        SendMessage(edit, WM_CHAR, 0xA0, 1);
    });
    EXPECT_EQ(Text(dlg, IDC_MESSAGEEDIT), std::string(99, 'a'));
    // The byte of room that was left still takes a single-byte character.
    clock.Call([=] { SendMessage(edit, WM_CHAR, 'b', 1); });
    EXPECT_EQ(Text(dlg, IDC_MESSAGEEDIT), std::string(99, 'a') + "b");
    Click(clock, dlg, IDC_CONFIRM);
    EXPECT_EQ(std::string(Settings.Alarm[0].AlarmMsgString), std::string(99, 'a') + "b");
}

TEST(HostileInput, ATimeFieldTakesNoMoreThanTwoCharacters) {
    ClockHarness clock;
    clock.Start("-N");
    HWND dlg = OpenFromMenu(clock, IDM_ALARM1);
    HWND hour = GetDlgItem(dlg, IDC_ALARMHOUR);
    clock.Call([=] {
        SetFocus(hour);
        SendMessage(hour, EM_SETSEL, 0, MAKELPARAM(0, -1));
        for (char c : std::string("12345")) SendMessage(hour, WM_CHAR, c, 1);
    });
    EXPECT_EQ(Text(dlg, IDC_ALARMHOUR), "12");
}

TEST(HostileInput, TheBrowserRefusesAMissingOrUnreadableDirectoryAndStaysWhereItWas) {
    ClockHarness clock;
    const std::filesystem::path home = clock.SettingsPath().parent_path();
    std::filesystem::create_directory(home / "locked");
    std::ofstream(home / "locked" / "x.wav") << "RIFF";
    chmod((home / "locked").c_str(), 0);
    std::filesystem::current_path(home);
    clock.Start("-N");
    HWND alarm = OpenFromMenu(clock, IDM_ALARM1);
    Click(clock, alarm, IDC_ALARMSOUND_WAVE);
    clock.Call([=] { SendMessage(alarm, WM_COMMAND, IDC_BROWSE, 0); });
    HWND browser = GetActiveWindow();
    const std::string listed = Text(browser, IDC_FILEPATH);
    for (const char* typed : {"NOWHERE\\", "NOWHERE\\*.WAV"}) {
        const size_t beeps = clock.Screen().Beeps().size();
        Type(clock, browser, IDC_FILENAME, typed);
        Click(clock, browser, IDC_CONFIRM);
        EXPECT_TRUE(IsWindow(browser)) << typed;
        EXPECT_EQ(Text(browser, IDC_FILEPATH), listed) << typed;
        EXPECT_GT(clock.Screen().Beeps().size(), beeps) << typed;
    }
    // A directory that vanishes while it is listed: choosing in it finds nothing.
    std::filesystem::create_directory(home / "gone");
    Type(clock, browser, IDC_FILENAME, "GONE\\");
    Click(clock, browser, IDC_CONFIRM);
    std::filesystem::remove(home / "gone");
    Type(clock, browser, IDC_FILENAME, "CHIME");
    Click(clock, browser, IDC_CONFIRM);
    EXPECT_TRUE(IsWindow(browser));
    // A directory that cannot be searched: a file where it should be, which
    // holds for root too, and one without any permission, which root reads.
    std::ofstream(home / "plain") << "not a directory";
    std::vector<const char*> unreadable = {"..\\PLAIN\\*.WAV", "..\\PLAIN\\"};
    if (geteuid() != 0) unreadable.push_back("..\\LOCKED\\*.WAV");
    const std::string here = Text(browser, IDC_FILEPATH);
    for (const char* typed : unreadable) {
        const size_t beeps = clock.Screen().Beeps().size();
        Type(clock, browser, IDC_FILENAME, typed);
        Click(clock, browser, IDC_CONFIRM);
        EXPECT_TRUE(IsWindow(browser)) << typed;
        EXPECT_EQ(Text(browser, IDC_FILEPATH), here) << typed;
        EXPECT_GT(clock.Screen().Beeps().size(), beeps) << typed;
    }
    Click(clock, browser, IDC_CANCEL);
    EXPECT_FALSE(IsWindow(browser));
    chmod((home / "locked").c_str(), 0700);
}

}  // namespace

namespace {

int OpenDialogs() {
    int count = 0;
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != 0; w = GetWindow(w, GW_HWNDNEXT)) {
        char name[16] = "";
        GetClassName(w, name, sizeof name);
        if (std::string(name) == "#32770" && IsWindowVisible(w)) ++count;
    }
    return count;
}

bool HoldChecked() {
    return (GetMenuState(GetSystemMenu(MainWindow, FALSE), IDM_HOLDALARMS, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

// Commands faster than a person, posted while a dialog runs: the dialog
// already open comes forward and nothing opens a second one.
TEST(HostileInput, CommandsPostedWhileADialogRunsOpenNoSecondDialog) {
    ClockHarness clock("2026-12-21 10:07:00");
    clock.Start("-N");
    const HWND interval = OpenFromMenu(clock, IDM_INTERVAL);
    const HWND about = OpenFromMenu(clock, IDM_ABOUT);  // nothing comes of it either
    EXPECT_EQ(about, interval);
    int posted = 0;
    clock.Call([&] {
        const UINT commands[] = {IDM_INTERVAL, IDM_OPTIONS, IDM_ABOUT, IDM_ALARM3};
        // Until the queue is full: it takes no more than it holds.
        while (posted < 100000 && PostMessage(MainWindow, WM_SYSCOMMAND, commands[posted % 4], 0)) ++posted;
    });
    EXPECT_GT(posted, 1000);
    EXPECT_LT(posted, 100000) << "the queue of posted messages is bounded";
    clock.RunUntilIdle();
    clock.Call([] { PostMessage(MainWindow, WM_COMMAND, IDM_ABOUT, 0); });
    clock.RunUntilIdle();
    EXPECT_EQ(OpenDialogs(), 1);
    EXPECT_EQ(GetActiveWindow(), interval);
    Click(clock, interval, IDC_CANCEL);
    EXPECT_EQ(OpenDialogs(), 0);
    const HWND options = OpenFromMenu(clock, IDM_OPTIONS);
    EXPECT_EQ(OpenDialogs(), 1) << "once it has closed, the menu works again";
    Click(clock, options, IDC_CANCEL);
}

// While a dialog runs, what opens no dialog runs as it would without one:
// the restore request and IDM_SPEAKTIME speak, the hold toggles (its check
// mark shows in the next menu, and a Cancel keeps it), a ring rings.
TEST(HostileInput, CommandsThatOpenNoDialogRunWhileADialogIsOpen) {
    ClockHarness clock("2026-12-21 10:07:00");
    clock.WriteSettings(SettingsFile({"IntervalTime=0", "AlarmSound3=121", "AlarmPopup3=312"}));
    clock.Start("-N");
    const HWND interval = OpenFromMenu(clock, IDM_INTERVAL);
    ASSERT_FALSE(IsWindowEnabled(MainWindow));
    ASSERT_FALSE(HoldChecked());
    const std::vector<std::string> tenOhSeven = {"WPRETIME", "WCLK10H", "WCLK07M", "WCLK_DESU"};
    for (auto post : {+[] { PostMessage(MainWindow, WM_SYSCOMMAND, SC_RESTORE, 0); },
                      +[] { PostMessage(MainWindow, WM_COMMAND, IDM_SPEAKTIME, 0); }}) {
        clock.Sound().Clear();
        clock.Call(post);
        clock.RunUntilIdle();
        EXPECT_EQ(clock.SoundRequests(), tenOhSeven);
    }
    clock.Call([] { PostMessage(MainWindow, WM_SYSCOMMAND, IDM_HOLDALARMS, 0); });
    clock.RunUntilIdle();
    EXPECT_EQ(Settings.EnableAllAlarm, 0);
    EXPECT_TRUE(HoldChecked());
    clock.Sound().Clear();
    clock.Call([] { PostMessage(MainWindow, WM_COMMAND, IDM_RINGALARM, 2); });
    clock.RunUntilIdle();
    EXPECT_EQ(clock.SoundRequests(), (std::vector<std::string>{"WPIPIPI", "WPIPIPI", "WPIPIPI"}));
    EXPECT_EQ(GetActiveWindow(), interval) << "the dialog keeps the keyboard, not " << GetActiveWindow() << " (the clock " << MainWindow << ")";
    Click(clock, interval, IDC_CANCEL);
    EXPECT_EQ(OpenDialogs(), 0);
    EXPECT_EQ(Settings.EnableAllAlarm, 0) << "the hold outlives the dialog's Cancel";
    EXPECT_TRUE(HoldChecked());
}

}  // namespace
