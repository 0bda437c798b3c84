// LoadSettings and SaveSettings of the whole record against a real
// nozos.ini in a temporary directory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include <windows.h>

#include "kernel/profile_store.h"
#include "kernel/module.h"
#include "kernel/module_state.h"
#include "res/resource.h"
#include "settings/profile.h"
#include "settings/settings.h"
#include "shell/mainwnd.h"
#include "shell/winmain.h"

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
    }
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

// Every key changes at every save, as at the first save after a hand edit.
void BM_SaveSettingsAllChanged(benchmark::State& state) {
    ClockModule module;
    SHORT value = 0;
    for (auto _ : state) {
        SetEveryNumber(value ^= 1);
        SaveSettings(0);
        win16::kernel::WritePendingProfiles();  // the end of the burst: the file is replaced
    }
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
