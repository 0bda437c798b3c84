// Alarms on the virtual clock, through the running program: which minutes
// ring, what is retired, what reaches the file and the menu.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <set>

#include "clock_harness.h"
#include "dialog_helpers.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "shell/winmain.h"
#include "shell/program.h"

namespace {

constexpr uint64_t kMinute = 60'000;
constexpr uint64_t kHour = 60 * kMinute;
constexpr uint64_t kDay = 24 * kHour;

// Each ring with the built-in beeps plays WPIPIPI three times; the local
// date and time of every ring.
std::vector<std::string> Rings(ClockHarness& clock, const char* start, uint64_t since = 0) {
    const int64_t start_ms = win16::ParseLocalTimeMs(start);
    std::vector<std::string> rings;
    int beeps = 0;
    for (const auto& request : clock.Sound().requests()) {
        if (request.name != "WPIPIPI" || request.ms < since) continue;
        if (beeps++ % 3 != 0) continue;
        time_t at = static_cast<time_t>((start_ms + static_cast<int64_t>(request.ms)) / 1000);
        char text[24];
        strftime(text, sizeof text, "%a %Y-%m-%d %H:%M", localtime(&at));
        rings.push_back(text);
    }
    return rings;
}

std::vector<std::string> AlarmKeys(int n, const std::vector<std::string>& keys) {
    std::vector<std::string> lines = {"IntervalTime=0"};
    for (const std::string& key : keys) {
        size_t eq = key.find('=');
        lines.push_back(key.substr(0, eq) + std::to_string(n) + key.substr(eq));
    }
    return lines;
}

bool MenuChecked(UINT command) {
    return (GetMenuState(GetSystemMenu(MainWindow, FALSE), command, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

std::string SavedLine(const std::string& file, const std::string& key) {
    size_t at = file.find("\r\n" + key + "=");
    return at == std::string::npos ? "<missing>" : file.substr(at + 2, file.find("\r\n", at + 2) - at - 2);
}

// 2026-12-20 is a Sunday.
TEST(WeekdayAlarms, EachChoiceRingsOnItsDaysAtItsMinute) {
    const char* start = "2026-12-20 00:00:00";
    ClockHarness clock(start);
    clock.WriteSettings(SettingsFile(AlarmKeys(1, {"AlarmEnable=1", "AlarmHour=7", "AlarmMin=30", "AlarmSound=121",
                                                   "AlarmPopup=312", "AlarmDayOrWeek=340", "AlarmWeek=0"})));
    clock.Start("-N");
    const std::pair<SHORT, std::set<std::string>> table[] = {
        {0, {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}},
        {1, {"Sun"}}, {2, {"Mon"}}, {3, {"Tue"}}, {4, {"Wed"}}, {5, {"Thu"}}, {6, {"Fri"}}, {7, {"Sat"}},
        {8, {"Mon", "Tue", "Wed", "Thu"}},
        {9, {"Mon", "Tue", "Wed", "Thu", "Fri"}},
        {10, {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}},
        {11, {"Sat", "Sun"}},
        {12, {}},
        {-1, {}},
    };
    for (const auto& [choice, days] : table) {
        const uint64_t since = clock.Now();
        Settings.Alarm[0].AlarmWeek = choice;
        clock.RunFor(7 * kDay);
        std::set<std::string> rang;
        for (const std::string& ring : Rings(clock, start, since)) {
            EXPECT_EQ(ring.substr(15), "07:30") << ring;
            EXPECT_TRUE(rang.insert(ring.substr(0, 3)).second) << "twice on " << ring;
        }
        EXPECT_EQ(rang, days) << "AlarmWeek " << choice;
    }
    EXPECT_EQ(Settings.Alarm[0].AlarmEnable, 1);  // weekday alarms stay armed
}

TEST(DateAlarms, AOneTimeAlarmRingsAtItsMinuteAndRetiresEverywhere) {
    const char* start = "2026-12-24 19:58:30";
    ClockHarness clock(start);
    clock.WriteSettings(SettingsFile(AlarmKeys(2, {"AlarmEnable=1", "AlarmHour=20", "AlarmMin=0", "AlarmSound=121",
                                                   "AlarmPopup=312", "AlarmDayOrWeek=341", "AlarmYear=2026",
                                                   "AlarmMonth=12", "AlarmDay=24"})));
    clock.Start("-N");
    EXPECT_TRUE(MenuChecked(IDM_ALARM2));
    clock.RunFor(kMinute);
    EXPECT_TRUE(Rings(clock, start).empty()) << "nothing at 19:59";
    clock.RunFor(2 * kDay);
    EXPECT_EQ(Rings(clock, start), (std::vector<std::string>{"Thu 2026-12-24 20:00"}));
    EXPECT_EQ(Settings.Alarm[1].AlarmEnable, 0);
    EXPECT_EQ(SavedLine(clock.ReadSettings(), "AlarmEnable2"), "AlarmEnable2=0");
    EXPECT_FALSE(MenuChecked(IDM_ALARM2));
}

TEST(DateAlarms, AMissedOneTimeAlarmRingsOnceAtTheFirstCheck) {
    for (const char* start : {"2026-12-24 21:10:00", "2026-12-26 06:00:00"}) {
        SCOPED_TRACE(start);
        // Each start needs a process of its own.
        const pid_t child = fork();
        if (child == 0) {
            ClockHarness clock(start);
            clock.WriteSettings(SettingsFile(AlarmKeys(1, {"AlarmEnable=1", "AlarmHour=20", "AlarmMin=0",
                                                           "AlarmSound=121", "AlarmPopup=312", "AlarmDayOrWeek=341",
                                                           "AlarmYear=2026", "AlarmMonth=12", "AlarmDay=24"})));
            clock.Start("-N");
            clock.RunFor(kHour);
            const bool ok = Rings(clock, start).size() == 1 && Rings(clock, start)[0].substr(4) ==
                                                                    std::string(start).substr(0, 16) &&
                            Settings.Alarm[0].AlarmEnable == 0;
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

TEST(DateAlarms, AnEveryYearAlarmRingsOnceAYearLateThatDayButNotTheNext) {
    const char* start = "2026-12-24 19:59:30";
    ClockHarness clock(start);
    clock.WriteSettings(SettingsFile(AlarmKeys(1, {"AlarmEnable=1", "AlarmHour=20", "AlarmMin=0", "AlarmSound=121",
                                                   "AlarmPopup=312", "AlarmDayOrWeek=341", "AlarmEveryYear=1",
                                                   "AlarmYear=1999", "AlarmMonth=12", "AlarmDay=24"})));
    clock.Start("-N");
    clock.RunFor(2 * kDay);
    EXPECT_EQ(Rings(clock, start), (std::vector<std::string>{"Thu 2026-12-24 20:00"}));
    EXPECT_EQ(Settings.Alarm[0].AlarmEYear, 2026);
    EXPECT_EQ(SavedLine(clock.ReadSettings(), "AlarmEYear1"), "AlarmEYear1=2026");
    EXPECT_EQ(Settings.Alarm[0].AlarmEnable, 1);

    // A year on, the clock not running on the day until the evening: it
    // rings late that day.
    clock.Runner().Clock().JumpWall(int64_t(365 - 2) * kDay + 2 * kHour);
    const uint64_t since = clock.Now();
    clock.RunFor(kHour);
    EXPECT_EQ(Rings(clock, start, since).size(), 1u);
    EXPECT_EQ(Settings.Alarm[0].AlarmEYear, 2027);
}

TEST(DateAlarms, AnEveryYearAlarmOnTheTwentyNinthOfFebruaryRingsInLeapYearsOnly) {
    const char* start = "2027-02-28 11:59:00";
    ClockHarness clock(start);
    clock.WriteSettings(SettingsFile(AlarmKeys(1, {"AlarmEnable=1", "AlarmHour=12", "AlarmMin=0", "AlarmSound=121",
                                                   "AlarmPopup=312", "AlarmDayOrWeek=341", "AlarmEveryYear=1",
                                                   "AlarmYear=2024", "AlarmMonth=2", "AlarmDay=29"})));
    clock.Start("-N");
    clock.RunFor(2 * kDay);
    EXPECT_TRUE(Rings(clock, start).empty());
    // From 2027-03-02 11:59 to 2028-02-29 11:59.
    clock.Runner().Clock().JumpWall(int64_t(364) * kDay);
    const uint64_t since = clock.Now();
    clock.RunFor(2 * kMinute);
    EXPECT_EQ(Rings(clock, start, since).size(), 1u);
    EXPECT_EQ(Settings.Alarm[0].AlarmEYear, 2028);
}

TEST(Alarms, TwoAlarmsInOneMinuteRingInIndexOrderOneAfterTheOther) {
    const char* start = "2026-12-21 07:59:50";
    ClockHarness clock(start);
    std::vector<std::string> lines = AlarmKeys(4, {"AlarmEnable=1", "AlarmHour=8", "AlarmMin=0", "AlarmSound=120",
                                                   "AlarmPopup=312", "AlarmWaveFileN=C:\\fourth.wav"});
    std::vector<std::string> second = AlarmKeys(2, {"AlarmEnable=1", "AlarmHour=8", "AlarmMin=0", "AlarmSound=120",
                                                    "AlarmPopup=312", "AlarmWaveFileN=C:\\second.wav"});
    lines.insert(lines.end(), second.begin() + 1, second.end());
    clock.WriteSettings(SettingsFile(lines));
    clock.Start("-N");
    clock.RunFor(kMinute);
    const auto requests = clock.Sound().requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].name, "C:\\second.wav");
    EXPECT_EQ(requests[1].name, "C:\\fourth.wav");
    EXPECT_EQ(requests[0].flags, static_cast<unsigned>(SND_NODEFAULT));  // once: synchronous
}

TEST(Alarms, HeldAlarmsDoNotRingAndReleasingThemCatchesNothingUp) {
    const char* start = "2026-12-21 07:29:00";
    ClockHarness clock(start);
    std::vector<std::string> lines = AlarmKeys(1, {"AlarmEnable=1", "AlarmHour=7", "AlarmMin=30", "AlarmSound=121",
                                                   "AlarmPopup=312", "AlarmWeek=0"});
    lines.push_back("EnableAllAlarm=0");
    clock.WriteSettings(SettingsFile(lines));
    clock.Start("-N");
    EXPECT_TRUE(MenuChecked(IDM_HOLDALARMS));
    clock.RunFor(5 * kMinute);
    clock.Call([] { SendMessage(MainWindow, WM_SYSCOMMAND, IDM_HOLDALARMS, 0); });
    EXPECT_EQ(Settings.EnableAllAlarm, 1);
    EXPECT_FALSE(MenuChecked(IDM_HOLDALARMS));
    clock.RunFor(kHour);
    EXPECT_TRUE(Rings(clock, start).empty());
    clock.RunFor(kDay);
    EXPECT_EQ(Rings(clock, start), (std::vector<std::string>{"Tue 2026-12-22 07:30"}));
}

TEST(Alarms, RingAlarmCommandRingsTheAlarmOfItsIndex) {
    ClockHarness clock("2026-12-21 12:00:10");
    clock.WriteSettings(SettingsFile(AlarmKeys(3, {"AlarmSound=120", "AlarmPopup=312",
                                                   "AlarmWaveFileN=C:\\third.wav"})));
    clock.Start("-N");
    clock.Call([] { SendMessage(MainWindow, WM_COMMAND, IDM_RINGALARM, 2); });
    EXPECT_EQ(clock.SoundRequests(), (std::vector<std::string>{"C:\\third.wav"}));
}

// The system clock set back an hour after an alarm rang, and forward again.
TEST(Alarms, AClockSetBackRingsNoAlarmTwiceAndKeepsTicking) {
    const char* start = "2026-12-21 09:59:30";
    ClockHarness clock(start);
    std::vector<std::string> lines = AlarmKeys(1, {"AlarmEnable=1", "AlarmHour=10", "AlarmMin=0", "AlarmSound=121",
                                                   "AlarmPopup=312", "AlarmWeek=0"});
    lines.push_back("CaptionType=161");
    clock.WriteSettings(SettingsFile(lines));
    clock.Start("-N");
    clock.RunFor(30 * kMinute);
    ASSERT_EQ(Rings(clock, start).size(), 1u);
    clock.Runner().Clock().JumpWall(-int64_t(kHour));
    clock.RunFor(40 * kMinute);
    EXPECT_EQ(Rings(clock, start).size(), 1u) << "10:00 came twice";
    char title[40];
    GetWindowText(MainWindow, title, sizeof title);
    EXPECT_STREQ(title, "10:09 AM");
    // Forward over a whole day: the next day's 10:00 rings as usual.
    clock.Runner().Clock().JumpWall(int64_t(kDay) - int64_t(kHour));
    clock.RunFor(kHour);
    EXPECT_EQ(Rings(clock, start).size(), 2u);
}

// A settings dialog's Cancel puts back what the dialog changed, not the
// hold of all alarms, which the menu still shows.
TEST(Alarms, CancelInASettingsDialogKeepsTheHold) {
    for (UINT command : {IDM_OPTIONS, IDM_INTERVAL, IDM_ALARM2}) {
        SCOPED_TRACE(command);
        const pid_t child = fork();
        if (child == 0) {
            const char* start = "2026-12-21 07:28:00";
            ClockHarness clock(start);
            clock.WriteSettings(SettingsFile(AlarmKeys(1, {"AlarmEnable=1", "AlarmHour=7", "AlarmMin=30",
                                                           "AlarmSound=121", "AlarmPopup=312", "AlarmWeek=0"})));
            clock.Start("-N");
            clock.Call([] { SendMessage(MainWindow, WM_SYSCOMMAND, IDM_HOLDALARMS, 0); });
            HWND dlg = OpenFromMenu(clock, command);
            Click(clock, dlg, IDC_CANCEL);
            const bool closed = !IsWindow(dlg);
            clock.RunFor(5 * kMinute);
            const bool ok = closed && Settings.EnableAllAlarm == 0 && MenuChecked(IDM_HOLDALARMS) &&
                            Rings(clock, start).empty();
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

}  // namespace
