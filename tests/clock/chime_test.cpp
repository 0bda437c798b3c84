// The interval sound on the virtual clock: whole days of ticks through the
// running program.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <map>

#include "alarm/ring.h"
#include "clock_harness.h"
#include "res/resource.h"
#include "app/settings.h"
#include "shell/winmain.h"
#include "app/program.h"

namespace {

constexpr uint64_t kMinute = 60'000;
constexpr uint64_t kHour = 60 * kMinute;
constexpr uint64_t kDay = 24 * kHour;

// The local "HH:MM" at which each request of `name` came.
std::map<std::string, int> RequestsByMinute(ClockHarness& clock, const char* start, const std::string& name,
                                            uint64_t since = 0) {
    const int64_t start_ms = win16::ParseLocalTimeMs(start);
    std::map<std::string, int> minutes;
    for (const auto& request : clock.Sound().requests()) {
        if (request.name != name || request.ms < since) continue;
        time_t at = static_cast<time_t>((start_ms + static_cast<int64_t>(request.ms)) / 1000);
        char text[8];
        strftime(text, sizeof text, "%H:%M", localtime(&at));
        minutes[text]++;
    }
    return minutes;
}

int Count(ClockHarness& clock, const std::string& name, uint64_t since) {
    int n = 0;
    for (const auto& request : clock.Sound().requests())
        if (request.name == name && request.ms >= since) n++;
    return n;
}

TEST(IntervalChime, EachIntervalChimesItsNumberOfTimesADay) {
    const char* start = "2026-12-20 23:59:30";
    ClockHarness clock(start);
    clock.WriteSettings(SettingsFile({"IntervalTime=0", "TimeSound=3"}));
    clock.Start("-N");
    clock.RunFor(1000);
    const std::pair<SHORT, int> table[] = {{230, 0}, {231, 1440}, {232, 288}, {233, 144},
                                           {234, 96}, {235, 72},   {236, 48},  {237, 24}};
    for (const auto& [interval, perDay] : table) {
        const uint64_t since = clock.Now();
        Settings.IntervalTime = interval;
        clock.RunFor(kDay);
        EXPECT_EQ(Count(clock, "WPRETIME", since), perDay) << "IntervalTime " << interval;
    }
}

TEST(IntervalChime, FifteenMinutesChimeOnTheQuarters) {
    const char* start = "2026-12-21 09:59:50";
    ClockHarness clock(start);
    clock.WriteSettings(SettingsFile({"IntervalTime=15", "TimeSound=6"}));
    clock.Start("-N");
    clock.RunFor(kHour);
    EXPECT_EQ(RequestsByMinute(clock, start, "WPIPIPI"),
              (std::map<std::string, int>{{"10:00", 1}, {"10:15", 1}, {"10:30", 1}, {"10:45", 1}}));
}

TEST(IntervalChime, TheWallClockStrikesTheHourAndOnceOnTheHalf) {
    const char* start = "2026-12-20 23:59:30";
    ClockHarness clock(start);
    clock.WriteSettings(SettingsFile({"IntervalTime=30", "TimeSound=1", "ZeroHto12H=1"}));
    clock.Start("-N");
    clock.RunFor(kDay);
    std::map<std::string, int> expected;
    for (int hour = 0; hour < 24; hour++) {
        char full[8], half[8];
        snprintf(full, sizeof full, "%02d:00", hour);
        snprintf(half, sizeof half, "%02d:30", hour);
        expected[full] = hour % 12 == 0 ? 12 : hour % 12;
        expected[half] = 1;
    }
    EXPECT_EQ(RequestsByMinute(clock, start, "WALLCLOCK"), expected);
}

TEST(IntervalChime, EachSoundPlaysItsRecording) {
    ClockHarness clock("2026-12-21 08:59:30");
    clock.WriteSettings(SettingsFile({"IntervalTime=0", "TimeSound=2", "PreChime=1"}));
    clock.Start("-N");
    clock.RunFor(1000);
    // One row a minute, from 09:00 on.
    const std::pair<SHORT, std::vector<std::string>> table[] = {
        {IDC_SOUND_KINKON, {"WKINKON"}},  {IDC_SOUND_PIPIPI, {"WPIPIPI"}},
        {IDC_SOUND_MISSING4, {"-"}},      {IDC_SOUND_MISSING7, {"-"}},
        {IDC_SOUND_WAVEFILE, {}},         {IDC_SOUND_WALLCLOCK, {"WALLCLOCK"}},
        {IDC_SOUND_VOICE, {"WPRETIME", "WCLK09H", "WCLK06M", "WCLK_DESU"}},
    };
    Settings.IntervalTime = IDC_INTERVAL_1MIN;
    for (const auto& [sound, names] : table) {
        Settings.TimeSound = sound;
        const uint64_t since = clock.Now();
        clock.RunFor(kMinute);
        EXPECT_EQ(clock.SoundRequestsSince(since), names) << "TimeSound " << sound;
    }
}

TEST(IntervalChime, AWaveFileStartsAsynchronouslyAndAnEmptyNamePlaysNothing) {
    ClockHarness clock("2026-12-21 08:59:50");
    clock.WriteSettings(SettingsFile({"IntervalTime=1", "TimeSound=5", "SetVolume=1", "WaveVolume=3"}));
    clock.Start("-N");
    clock.RunFor(11'000);
    EXPECT_TRUE(clock.SoundRequests().empty());
    clock.Call([] {
        lstrcpy(Settings.NTimeWaveFile, "C:\\chime.wav");
        waveOutSetVolume(0, 0xFFFFFFFF);
    });
    clock.RunFor(kMinute);
    const auto requests = clock.Sound().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].name, "C:\\chime.wav");
    EXPECT_EQ(requests[0].flags, static_cast<unsigned>(SND_ASYNC | SND_NODEFAULT));
    clock.Call([] {
        DWORD volume = 0;
        waveOutGetVolume(0, &volume);
        EXPECT_EQ(volume, 0xFFFFFFFFu);  // the override ended right after the start
    });
}

TEST(IntervalChime, TheFirstTickChimesInADueMinute) {
    ClockHarness clock("2026-12-21 10:30:20");
    clock.WriteSettings(SettingsFile({"IntervalTime=30", "TimeSound=6"}));
    clock.Start("-N");
    clock.RunFor(1000);
    EXPECT_EQ(clock.SoundRequests(), (std::vector<std::string>{"WPIPIPI"}));
}

TEST(IntervalChime, StartingInAMinuteThatIsNotDueWaitsForTheNext) {
    const char* start = "2026-12-21 10:31:00";
    ClockHarness clock(start);
    clock.WriteSettings(SettingsFile({"IntervalTime=30", "TimeSound=6"}));
    clock.Start("-N");
    clock.RunFor(30 * kMinute);
    EXPECT_EQ(RequestsByMinute(clock, start, "WPIPIPI"), (std::map<std::string, int>{{"11:00", 1}}));
}

TEST(IntervalChime, TheHourAndMinuteWrappingTogetherIsOneNewMinute) {
    const char* start = "2026-12-21 23:59:58";
    ClockHarness clock(start);
    clock.WriteSettings(SettingsFile({"IntervalTime=60", "TimeSound=1"}));
    clock.Start("-N");
    clock.RunFor(20'000);
    EXPECT_EQ(RequestsByMinute(clock, start, "WALLCLOCK"), (std::map<std::string, int>{{"00:00", 12}}));
}

// A sound that blocks the loop across a due minute: that minute's chime is
// dropped, not made up.
TEST(IntervalChime, AChimeIsDroppedWhileASoundBlocksTheLoop) {
    const char* start = "2026-12-21 10:29:00";
    ClockHarness clock(start);
    clock.WriteSettings(SettingsFile({"IntervalTime=1", "TimeSound=6"}));
    clock.Start("-N");
    clock.RunFor(50'000);
    // Seventy-five seconds of beeps, synchronously, from 10:29:50 to 10:31:05.
    clock.Call([] {
        LPCSTR beeps = (LPCSTR)LockResource(LoadResource(hInst, FindResource(hInst, "WPIPIPI", "WAVE")));
        for (int i = 0; i < 150; i++) sndPlaySound(beeps, SND_MEMORY | SND_NODEFAULT);
    });
    const uint64_t since = clock.Now();
    clock.RunFor(2 * kMinute - 10'000);
    EXPECT_EQ(RequestsByMinute(clock, start, "WPIPIPI", since),
              (std::map<std::string, int>{{"10:31", 1}, {"10:32", 1}}));
}

TEST(IntervalChime, ALoopingAlarmHoldsTheChimeBack) {
    const char* start = "2026-12-21 09:59:50";
    ClockHarness clock(start);
    clock.WriteSettings(SettingsFile({"IntervalTime=30", "TimeSound=6", "AlarmEnable1=1", "AlarmHour1=10",
                                      "AlarmMin1=0", "AlarmSound1=120", "AlarmLoop1=1", "AlarmPopup1=310",
                                      "AlarmWaveFileN1=C:\\ring.wav"}));
    clock.Start("-N");
    clock.RunFor(kHour);
    EXPECT_EQ(AlarmSoundLooping, 1);
    EXPECT_TRUE(RequestsByMinute(clock, start, "WPIPIPI").empty());
    EXPECT_EQ(RequestsByMinute(clock, start, "C:\\ring.wav"), (std::map<std::string, int>{{"10:00", 1}}));
}

// Another process holds a pseudo-terminal that stands for COM2.
TEST(BusyChecks, AHeldSerialPortHoldsTheChimeBackAndAMissingOneDoesNot) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string port = ptsname(master);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        int fd = open(port.c_str(), O_RDWR | O_NOCTTY);
        flock(fd, LOCK_EX);
        (void)!write(ready[1], "x", 1);
        pause();
        _exit(0);
    }
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    for (int n = 1; n <= 5; n++) setenv(("NOZOS_COM" + std::to_string(n)).c_str(), "/nonexistent/tty", 1);
    setenv("NOZOS_COM2", port.c_str(), 1);

    const char* start = "2026-12-21 09:59:50";
    ClockHarness clock(start);
    clock.WriteSettings(SettingsFile({"IntervalTime=30", "TimeSound=6", "CommCheck=1"}));
    clock.Start("-N");
    clock.RunFor(20 * kMinute);
    EXPECT_TRUE(RequestsByMinute(clock, start, "WPIPIPI").empty());

    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    setenv("NOZOS_COM2", "/nonexistent/tty", 1);  // no port at all now
    clock.RunFor(15 * kMinute);
    EXPECT_EQ(RequestsByMinute(clock, start, "WPIPIPI"), (std::map<std::string, int>{{"10:30", 1}}));
    close(master);
}

TEST(BusyChecks, AMidiOutputInUseHoldsTheChimeBack) {
    const char* start = "2026-12-21 09:59:50";
    ClockHarness clock(start, {.wave_out = 1, .midi_out = 2, .midi_busy = {1}});
    clock.WriteSettings(SettingsFile({"IntervalTime=30", "TimeSound=6", "CheckMIDI=1"}));
    clock.Start("-N");
    clock.RunFor(20 * kMinute);
    EXPECT_TRUE(RequestsByMinute(clock, start, "WPIPIPI").empty());
    clock.Sound().SetDevices({.wave_out = 1, .midi_out = 2});
    clock.RunFor(15 * kMinute);
    EXPECT_EQ(RequestsByMinute(clock, start, "WPIPIPI"), (std::map<std::string, int>{{"10:30", 1}}));
}

TEST(BusyChecks, WithoutAnyMidiOutputTheChimePlays) {
    const char* start = "2026-12-21 09:59:50";
    ClockHarness clock(start, {.wave_out = 1, .midi_out = 0});
    clock.WriteSettings(SettingsFile({"IntervalTime=30", "TimeSound=6", "CheckMIDI=1", "CommCheck=0"}));
    clock.Start("-N");
    clock.RunFor(kMinute);
    EXPECT_EQ(RequestsByMinute(clock, start, "WPIPIPI"), (std::map<std::string, int>{{"10:00", 1}}));
}

}  // namespace
