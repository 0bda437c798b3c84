// The clock killed at random moments while it saves its settings over and
// over: every file it leaves is one whole save, the old one or the new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <set>

#include "clock_harness.h"
#include "app/profile.h"
#include "app/settings.h"
#include "shell/winmain.h"
#include "app/program.h"

namespace {

constexpr int kAlarms = 5;

// The keys that hold a field as it is, with no conversion.
const char* const kGeneralKeys[] = {"PreChime", "NEndingOfWord", "Hour24", "TalkAmPm", "AnimateIcon",
                                    "CaptionType", "BringIconToTop", "TalkStartUp", "CommCheck",
                                    "RestorePosition", "HideIcon", "CheckMIDI", "SetVolume", "WaveVolume",
                                    "EnableAllAlarm", "SnoozeMinutes"};
const char* const kAlarmKeys[] = {"AlarmEnable", "AlarmSound", "AlarmPopup", "AlarmHour", "AlarmMin", "AlarmLoop",
                                  "AlarmWindowAutoDestroy", "AlarmDayOrWeek", "AlarmWeek", "AlarmEveryYear",
                                  "AlarmYear", "AlarmMonth", "AlarmDay", "AlarmEYear"};

// Every field those keys hold, and each alarm's message, made to name
// one save: `generation`.
void SetGeneration(SHORT generation) {
    for (SHORT* field : {&Settings.PreChime, &Settings.NEndingOfWord, &Settings.Hour24, &Settings.TalkAmPm,
                         &Settings.AnimateIcon, &Settings.CaptionType, &Settings.BringIconToTop,
                         &Settings.TalkStartUp, &Settings.CommCheck, &Settings.RestorePosition, &Settings.HideIcon,
                         &Settings.CheckMIDI, &Settings.SetVolume, &Settings.WaveVolume, &Settings.EnableAllAlarm,
                         &Settings.SnoozeMinutes})
        *field = generation;
    for (AlarmEntry& a : Settings.Alarm) {
        for (SHORT* field : {&a.AlarmEnable, &a.AlarmSound, &a.AlarmPopup, &a.AlarmHour, &a.AlarmMin, &a.AlarmLoop,
                             &a.AlarmWindowAutoDestroy, &a.AlarmDayOrWeek, &a.AlarmWeek, &a.AlarmEveryYear,
                             &a.AlarmYear, &a.AlarmMonth, &a.AlarmDay, &a.AlarmEYear})
            *field = generation;
        wsprintf(a.AlarmMsgString, "%d", generation);
    }
}

std::vector<std::string> GenerationFile(int generation) {
    const std::string value = std::to_string(generation);
    std::vector<std::string> lines;
    for (const char* key : kGeneralKeys) lines.push_back(std::string(key) + "=" + value);
    for (int n = 1; n <= kAlarms; ++n) {
        for (const char* key : kAlarmKeys) lines.push_back(key + std::to_string(n) + "=" + value);
        lines.push_back("AlarmMsgString" + std::to_string(n) + "=" + value);
    }
    return lines;
}

std::string Value(const std::string& file, const std::string& key) {
    const size_t at = file.find("\r\n" + key + "=");
    if (at == std::string::npos) return "<missing>";
    const size_t start = at + key.size() + 3;
    return file.substr(start, file.find("\r\n", start) - start);
}

struct Verdict {
    bool mixed = false;  // keys of two saves
    bool torn = false;   // one alarm's keys from two saves
};

Verdict Judge(const std::string& file) {
    Verdict verdict;
    std::set<std::string> all;
    for (const char* key : kGeneralKeys) all.insert(Value(file, key));
    for (int n = 1; n <= kAlarms; ++n) {
        std::set<std::string> alarm{Value(file, "AlarmMsgString" + std::to_string(n))};
        for (const char* key : kAlarmKeys) alarm.insert(Value(file, key + std::to_string(n)));
        verdict.torn = verdict.torn || alarm.size() != 1;
        all.insert(alarm.begin(), alarm.end());
    }
    verdict.mixed = all.size() != 1;
    return verdict;
}

// In the child: starts the clock, tells the parent, and saves until killed.
[[noreturn]] void SaveUntilKilled(ClockHarness& clock, int first_generation, int ready) {
    clock.Start("-N");
    (void)!write(ready, "!", 1);
    for (int generation = first_generation;; generation = generation % 30000 + 1)
        clock.Call([generation] {
            SetGeneration(static_cast<SHORT>(generation));
            SaveSettings(MainWindow);
        });
}

size_t TemporaryFilesBeside(const std::filesystem::path& file) {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().starts_with("." + file.filename().string() + ".")) ++count;
    return count;
}

TEST(SettingsFile, KillsDuringSavesLeaveOneWholeSaveEachTime) {
    ClockHarness clock;
    clock.WriteSettings(SettingsFile(GenerationFile(1)));
    std::mt19937 random(20261220);
    constexpr int kKills = 150;
    int mixed = 0, torn = 0;
    for (int kill_number = 0; kill_number < kKills; ++kill_number) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            SaveUntilKilled(clock, kill_number * 200 + 2, ready[1]);
        }
        close(ready[1]);
        char byte = 0;
        const bool started = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        if (started) usleep(std::uniform_int_distribution<useconds_t>(0, 8000)(random));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        ASSERT_TRUE(started) << "the clock did not start";
        const Verdict verdict = Judge(clock.ReadSettings());
        mixed += verdict.mixed;
        torn += verdict.torn;
    }
    EXPECT_EQ(mixed, 0) << "of " << kKills << " kills";
    EXPECT_EQ(torn, 0) << "of " << kKills << " kills";

    // The next run's first save removes what the kills left beside the file.
    clock.Start("-N");
    clock.Close();
    EXPECT_EQ(TemporaryFilesBeside(clock.SettingsPath()), 0u);
}

}  // namespace
