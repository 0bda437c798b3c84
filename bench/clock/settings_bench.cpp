// LoadSettings and SaveSettings of the whole record against a real
// nozos.ini in a temporary directory.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>

#include <windows.h>

#include "kernel/profile_store.h"
#include "kernel/module.h"
#include "kernel/module_state.h"
#include "res/resource.h"
#include "app/profile.h"
#include "app/settings.h"
#include "shell/mainwnd.h"
#include "shell/winmain.h"
#include "app/program.h"

namespace {

class ClockModule {
public:
    ClockModule() {
        char pattern[] = "/tmp/nozos-bench-XXXXXX";
        directory_ = mkdtemp(pattern);
        win16::kernel::StartModule({directory_ + "/nozos"});
        hInst = win16::kAppInstance;
        LoadString(hInst, IDS_PRODUCTCAPTION, ProductCaption, sizeof ProductCaption);
        LocateSettingsFile();
        SaveSettings(0);
        win16::kernel::WritePendingProfiles();
    }
    const std::string& Directory() const { return directory_; }
    ~ClockModule() {
        win16::kernel::StopModule();
        std::filesystem::remove_all(directory_);
    }

private:
    std::string directory_;
};

// Sets every number of the record to `value`, so that every key changes.
void SetEveryNumber(SHORT value) {
    for (SHORT* field : {&Settings.PreChime, &Settings.NEndingOfWord, &Settings.ZeroHto12H, &Settings.Hour24,
                         &Settings.TalkAmPm, &Settings.AnimateIcon, &Settings.CaptionType, &Settings.BringIconToTop,
                         &Settings.TalkStartUp, &Settings.CommCheck, &Settings.RestorePosition, &Settings.HideIcon,
                         &Settings.CheckMIDI, &Settings.SetVolume, &Settings.WaveVolume, &Settings.EnableAllAlarm})
        *field = value;
    Settings.IntervalTime = value ? IDC_INTERVAL_30MIN : IDC_INTERVAL_60MIN;
    Settings.TimeSound = value ? IDC_SOUND_VOICE : IDC_SOUND_KINKON;
    Settings.GarbageCollection = (int8_t)value;
    for (AlarmEntry& a : Settings.Alarm)
        for (SHORT* field : {&a.AlarmEnable, &a.AlarmSound, &a.AlarmPopup, &a.AlarmHour, &a.AlarmMin, &a.AlarmLoop,
                             &a.AlarmWindowAutoDestroy, &a.AlarmDayOrWeek, &a.AlarmWeek, &a.AlarmEveryYear,
                             &a.AlarmYear, &a.AlarmMonth, &a.AlarmDay, &a.AlarmEYear})
            *field = value;
}

// How often nozos.ini is put in place: renamed over or written and closed.
class ReplacementCounter {
public:
    explicit ReplacementCounter(const std::string& dir) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        inotify_add_watch(fd_, dir.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~ReplacementCounter() { close(fd_); }
    int64_t Count() {
        alignas(inotify_event) char buffer[16384];
        ssize_t n;
        while ((n = read(fd_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && std::string_view(event->name) == "nozos.ini") ++count_;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count_;
    }

private:
    int fd_;
    int64_t count_ = 0;
};

// Every key changes at every save, as at the first save after a hand edit;
// the save ends as the message loop ends it, with the pending file written.
void BM_SaveSettingsAllChanged(benchmark::State& state) {
    ClockModule module;
    ReplacementCounter replacements(module.Directory());
    SHORT value = 0;
    for (auto _ : state) {
        SetEveryNumber(value ^= 1);
        SaveSettings(0);
        win16::kernel::WritePendingProfiles();
    }
    state.counters["replacements_per_save"] =
        static_cast<double>(replacements.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SaveSettingsAllChanged)->Unit(benchmark::kMillisecond);

void BM_SaveSettingsUnchanged(benchmark::State& state) {
    ClockModule module;
    for (auto _ : state) {
        SaveSettings(0);
        win16::kernel::WritePendingProfiles();
    }
}
BENCHMARK(BM_SaveSettingsUnchanged)->Unit(benchmark::kMillisecond);

void BM_LoadSettings(benchmark::State& state) {
    ClockModule module;
    for (auto _ : state) LoadSettings(0);
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
