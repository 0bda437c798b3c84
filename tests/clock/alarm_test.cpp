// Alarms on the virtual clock, through the running program: which minutes
// ring, what is retired, what reaches the file and the menu.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>

#include "alarm/notice.h"
#include "alarm/ring.h"
#include "clock_harness.h"
#include "kernel/dospath.h"
#include "dialog_helpers.h"
#include "res/resource.h"
#include "app/settings.h"
#include "shell/winmain.h"
#include "app/program.h"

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

// The settings file as it is on disk when the first alarm sound starts; the
// clock is then ended at once, as a crash or a power cut would end it.
std::string FileWhenTheAlarmSounds(const char* start, const std::vector<std::string>& settings) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return "<no pipe>";
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_fds[0]);
        ClockHarness clock(start);
        clock.Sound().SetPlayObserver([&](const std::string&) {
            const std::string file = clock.ReadSettings();
            (void)!write(pipe_fds[1], file.data(), file.size());
            _exit(0);
        });
        clock.WriteSettings(SettingsFile(settings));
        clock.Start("-N");
        clock.RunFor(kMinute);
        _exit(1);
    }
    close(pipe_fds[1]);
    std::string file;
    char buffer[4096];
    for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) file.append(buffer, static_cast<size_t>(n));
    close(pipe_fds[0]);
    waitpid(child, nullptr, 0);
    return file;
}

// The rings of a clock started at `start` on `file`, in a process of its own.
int RingsOfAClockStartedOn(const char* start, const std::string& file, uint64_t run) {
    const pid_t child = fork();
    if (child == 0) {
        ClockHarness clock(start);
        clock.WriteSettings(file);
        clock.Start("-N");
        clock.RunFor(run);
        _exit(static_cast<int>(Rings(clock, start).size()));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What records a ring is on disk before its sound plays, so a clock that
// crashes during the sound, or is started again within the minute, never
// rings that minute twice; the next day's minute still rings.
TEST(Alarms, ARingIsOnDiskBeforeItsSoundAndAClockStartedAgainInItsMinuteDoesNotRingIt) {
    struct Case {
        const char* kind;
        std::vector<std::string> keys;
        const char* on_disk;  // the line that records the ring
        int rings_in_the_next_day;
    };
    const std::vector<Case> cases = {
        {"weekday", {"AlarmDayOrWeek=340", "AlarmWeek=0"}, "AlarmRang1=2026-12-21 07:30", 1},
        {"one-time", {"AlarmDayOrWeek=341", "AlarmYear=2026", "AlarmMonth=12", "AlarmDay=21"}, "AlarmEnable1=0", 0},
        {"every year", {"AlarmDayOrWeek=341", "AlarmEveryYear=1", "AlarmMonth=12", "AlarmDay=21"}, "AlarmEYear1=2026",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<std::string> keys = {"AlarmEnable=1", "AlarmHour=7", "AlarmMin=30", "AlarmSound=121",
                                         "AlarmPopup=312"};
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        const std::string file = FileWhenTheAlarmSounds("2026-12-21 07:29:50", AlarmKeys(1, keys));
        const std::string line = c.on_disk;
        EXPECT_EQ(SavedLine(file, line.substr(0, line.find('='))), line);
        EXPECT_EQ(RingsOfAClockStartedOn("2026-12-21 07:30:30", file, 30'000), 0) << "the same minute again";
        EXPECT_EQ(RingsOfAClockStartedOn("2026-12-21 07:30:30", file, kDay), c.rings_in_the_next_day);
    }
}

// Setting an alarm again lets it ring again for a minute it rang for.
TEST(Alarms, SettingAnAlarmAgainForgetsItsRingInTheFileToo) {
    const std::string file = FileWhenTheAlarmSounds(
        "2026-12-21 07:29:50", AlarmKeys(1, {"AlarmEnable=1", "AlarmHour=7", "AlarmMin=30", "AlarmSound=121",
                                             "AlarmPopup=312", "AlarmDayOrWeek=340", "AlarmWeek=0"}));
    ASSERT_NE(file.find("AlarmRang1="), std::string::npos);
    const pid_t child = fork();
    if (child == 0) {
        ClockHarness clock("2026-12-21 07:30:10");
        clock.WriteSettings(file);
        clock.Start("-N");
        HWND dlg = OpenFromMenu(clock, IDM_ALARM1);
        Click(clock, dlg, IDC_CONFIRM);
        EXPECT_EQ(clock.ReadSettings().find("AlarmRang1="), std::string::npos);
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A silent 8-bit mono WAVE file that plays for `seconds`.
void WriteSilence(const std::filesystem::path& path, uint32_t seconds) {
    const uint32_t rate = 8000, bytes = rate * seconds;
    std::string header = "RIFF....WAVEfmt ";
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; i++) header.push_back(static_cast<char>(v >> (8 * i))); };
    auto put16 = [&](uint16_t v) { for (int i = 0; i < 2; i++) header.push_back(static_cast<char>(v >> (8 * i))); };
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate);
    put16(1);
    put16(8);
    header += "data";
    put32(bytes);
    const uint32_t riff = static_cast<uint32_t>(header.size() - 8 + bytes);
    for (int i = 0; i < 4; i++) header[4 + i] = static_cast<char>(riff >> (8 * i));
    std::ofstream out(path, std::ios::binary);
    out << header << std::string(bytes, '\x80');
}

// A file that plays for three minutes at 08:00: the alarms of 08:01 and
// 08:02 ring when it ends, in the order of their minutes whatever their
// numbers, under the one notice the first opened; the hourly voice, late
// too, says the time when it speaks.
TEST(Alarms, AlarmsDueDuringALongSoundRingAfterItInTheOrderOfTheirMinutes) {
    const char* start = "2026-12-21 07:59:50";
    ClockHarness clock(start);
    WriteSilence(clock.ProgramDirectory() / "long.wav", 180);
    const std::string long_wav = *win16::dos::ToDosPath((clock.ProgramDirectory() / "long.wav").string());
    std::vector<std::string> lines = {"IntervalTime=60", "TimeSound=3", "PreChime=0"};
    auto add = [&](int n, const std::vector<std::string>& keys) {
        std::vector<std::string> alarm = AlarmKeys(n, keys);
        lines.insert(lines.end(), alarm.begin() + 1, alarm.end());
    };
    add(2, {"AlarmEnable=1", "AlarmHour=8", "AlarmMin=0", "AlarmSound=120", "AlarmPopup=310",
            "AlarmWaveFileN=" + long_wav, "AlarmDayOrWeek=340", "AlarmWeek=0"});
    add(4, {"AlarmEnable=1", "AlarmHour=8", "AlarmMin=1", "AlarmSound=120", "AlarmPopup=311",
            "AlarmMsgString=x", "AlarmWaveFileN=C:\\eight-one.wav", "AlarmDayOrWeek=340", "AlarmWeek=0"});
    add(1, {"AlarmEnable=1", "AlarmHour=8", "AlarmMin=2", "AlarmSound=120", "AlarmPopup=310",
            "AlarmWaveFileN=C:\\eight-two.wav", "AlarmDayOrWeek=341", "AlarmYear=2026", "AlarmMonth=12",
            "AlarmDay=21"});
    clock.WriteSettings(SettingsFile(lines));
    clock.Start("-N");
    clock.RunFor(5 * kMinute);
    std::vector<std::string> heard;
    for (const std::string& name : clock.SoundRequests())
        if (name.find(".wav") != std::string::npos || name.find("WCLK") == 0) heard.push_back(name);
    EXPECT_EQ(heard, (std::vector<std::string>{long_wav, "WCLK08H", "WCLK03M", "WCLK_DESU", "C:\\eight-one.wav",
                                               "C:\\eight-two.wav"}));
    EXPECT_EQ(RingingAlarm, 0) << "the alarm of 08:02 rang last";
    ASSERT_NE(AlarmNoticeWindow, 0);
    EXPECT_EQ(GetDlgItem(AlarmNoticeWindow, IDC_NOTICETEXT), 0) << "only the first alarm's notice opened";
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
