// A program's whole save and load of its settings: 103 keys (23 general
// ones and 16 for each of five entries) in one section of a private
// profile file, written and read one key at a time, as a Windows 3.1
// program does it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kernel/dospath.h"
#include "kernel/module_state.h"
#include "win16/kernel.h"

namespace {

constexpr const char* kSection = "Desk Clock";

struct Key {
    std::string name;
    bool text;
};

std::vector<Key> MakeKeys() {
    std::vector<Key> keys;
    for (int i = 1; i <= 23; ++i) keys.push_back({"GeneralSetting" + std::to_string(i), i == 8});
    const char* per_entry[] = {"Enable", "Sound", "Popup", "MsgString", "Hour", "Min", "Loop", "WaveFileN",
                               "WindowAutoDestroy", "DayOrWeek", "Week", "EveryYear", "Year", "Month", "Day", "EYear"};
    for (int n = 1; n <= 5; ++n)
        for (const char* field : per_entry)
            keys.push_back({std::string("Entry") + field + std::to_string(n),
                            std::string(field) == "MsgString" || std::string(field) == "WaveFileN"});
    return keys;
}

class Workspace {
public:
    Workspace() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kernel-bench-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        win16::kernel::StartModule({dir_ + "/program"});
        file_ = *win16::dos::ToDosPath(dir_ + "/settings.ini");
    }
    ~Workspace() {
        win16::kernel::StopModule();
        std::filesystem::remove_all(dir_);
    }
    const char* File() const { return file_.c_str(); }
    std::string UnixFile() const { return dir_ + "/settings.ini"; }

private:
    std::string dir_;
    std::string file_;
};

void SaveAll(const Workspace& ws, const std::vector<Key>& keys, int generation) {
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string value = keys[i].text ? "Z:\\sounds\\chime" + std::to_string(generation) + ".wav"
                                               : std::to_string((static_cast<int>(i) + generation) % 300 - 1);
        if (!WritePrivateProfileString(kSection, keys[i].name.c_str(), value.c_str(), ws.File())) std::abort();
    }
}

// Every value changed: each of the 103 writes puts a new file on disk.
void BM_Save103Changed(benchmark::State& state) {
    Workspace ws;
    const std::vector<Key> keys = MakeKeys();
    int generation = 0;
    for (auto _ : state) SaveAll(ws, keys, ++generation);
}
BENCHMARK(BM_Save103Changed)->Unit(benchmark::kMillisecond);

// The common save: the settings did not change since the last one.
void BM_Save103Unchanged(benchmark::State& state) {
    Workspace ws;
    const std::vector<Key> keys = MakeKeys();
    SaveAll(ws, keys, 1);
    for (auto _ : state) SaveAll(ws, keys, 1);
}
BENCHMARK(BM_Save103Unchanged)->Unit(benchmark::kMillisecond);

void LoadAll(const Workspace& ws, const std::vector<Key>& keys) {
    char text[100];
    for (const Key& key : keys) {
        if (key.text) {
            benchmark::DoNotOptimize(
                GetPrivateProfileString(kSection, key.name.c_str(), "", text, sizeof text, ws.File()));
        } else {
            benchmark::DoNotOptimize(GetPrivateProfileInt(kSection, key.name.c_str(), -1, ws.File()));
        }
    }
}

void BM_Load103(benchmark::State& state) {
    Workspace ws;
    const std::vector<Key> keys = MakeKeys();
    SaveAll(ws, keys, 1);
    for (auto _ : state) LoadAll(ws, keys);
}
BENCHMARK(BM_Load103)->Unit(benchmark::kMillisecond);

// A load right after another program rewrote the file: it is parsed again.
void BM_Load103AfterOutsideEdit(benchmark::State& state) {
    Workspace ws;
    const std::vector<Key> keys = MakeKeys();
    SaveAll(ws, keys, 1);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::last_write_time(ws.UnixFile(), std::filesystem::file_time_type::clock::now());
        state.ResumeTiming();
        LoadAll(ws, keys);
    }
}
BENCHMARK(BM_Load103AfterOutsideEdit)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
