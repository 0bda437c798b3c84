// A program's whole save and load of its settings: 103 keys (23 general
// ones and 16 for each of five entries) in one section of a private
// profile file, written and read one key at a time, as a Windows 3.1
// program does it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "kernel/dospath.h"
#include "kernel/file_replace.h"
#include "kernel/module_state.h"
#include "kernel/profile_store.h"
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

// Sections of other programs, about `size` bytes of them, as a shared
// profile file collects them.
std::string OtherSections(size_t size) {
    std::string text;
    for (int n = 0; text.size() < size; ++n)
        text += "[Other Program " + std::to_string(n) + "]\r\nWindowPos=10,20,300,400\r\nRecentFile=C:\\DOCS\\REPORT" +
                std::to_string(n) + ".TXT\r\n\r\n";
    return text;
}

class Workspace {
public:
    // `others` bytes of other programs' sections come first in the file.
    explicit Workspace(size_t others = 0) {
        std::string pattern = (std::filesystem::temp_directory_path() / "kernel-bench-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        win16::kernel::StartModule({dir_ + "/program"});
        file_ = *win16::dos::ToDosPath(dir_ + "/settings.ini");
        if (others > 0) std::ofstream(UnixFile(), std::ios::binary) << OtherSections(others);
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
    win16::kernel::WritePendingProfiles();  // the burst is over: one new file
}

// Every value changed: the burst of 103 writes puts one new file on disk.
void BM_Save103Changed(benchmark::State& state) {
    Workspace ws(static_cast<size_t>(state.range(0)));
    const std::vector<Key> keys = MakeKeys();
    int generation = 0;
    for (auto _ : state) SaveAll(ws, keys, ++generation);
}

// The common save: the settings did not change since the last one.
void BM_Save103Unchanged(benchmark::State& state) {
    Workspace ws(static_cast<size_t>(state.range(0)));
    const std::vector<Key> keys = MakeKeys();
    SaveAll(ws, keys, 1);
    for (auto _ : state) SaveAll(ws, keys, 1);
}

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
    Workspace ws(static_cast<size_t>(state.range(0)));
    const std::vector<Key> keys = MakeKeys();
    SaveAll(ws, keys, 1);
    for (auto _ : state) LoadAll(ws, keys);
}

// A load right after another program rewrote the file: it is parsed again.
void BM_Load103AfterOutsideEdit(benchmark::State& state) {
    Workspace ws(static_cast<size_t>(state.range(0)));
    const std::vector<Key> keys = MakeKeys();
    SaveAll(ws, keys, 1);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::last_write_time(ws.UnixFile(), std::filesystem::file_time_type::clock::now());
        // Until then the file is not taken as whole: another program may
        // still be writing it.
        std::this_thread::sleep_for(std::chrono::milliseconds(win16::kernel::kSettleTimeMs + 5));
        state.ResumeTiming();
        LoadAll(ws, keys);
    }
}

// Each beside a plain file and beside 1 MB and 10 MB of other programs'
// sections.
void BesidePlainAndOtherSections(benchmark::internal::Benchmark* b) {
    b->ArgName("other_bytes")->Arg(0)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Save103Changed)->Apply(BesidePlainAndOtherSections);
BENCHMARK(BM_Save103Unchanged)->Apply(BesidePlainAndOtherSections);
BENCHMARK(BM_Load103)->Apply(BesidePlainAndOtherSections);
BENCHMARK(BM_Load103AfterOutsideEdit)->Apply(BesidePlainAndOtherSections);

}  // namespace

BENCHMARK_MAIN();
