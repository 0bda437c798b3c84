// How fast the resource compiler turns a script with a megabyte of WAVE
// data into C++, how fast FindResource and LoadString answer, and what
// loading a spoken phrase's recordings costs.
#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "cpp_generator.h"
#include "kernel/module.h"
#include "kernel/resource_table.h"
#include "script_compiler.h"
#include "win16/resource.h"

namespace {

class MemoryFiles final : public rc::FileReader {
public:
    std::optional<std::string> Read(const std::string& path) override {
        const auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    std::map<std::string, std::string> files;
};

// 8-bit sound is mostly bytes near 0x80, the worst case for a string literal.
std::string Recording(size_t bytes, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(128.0, 24.0);
    std::string data = "RIFF";
    data.resize(bytes);
    for (size_t i = 4; i < bytes; ++i) data[i] = static_cast<char>(std::clamp(noise(random), 0.0, 255.0));
    return data;
}

// 40 recordings of 25 KB, a string table and a few dialogs: the size of
// the clock's own script.
MemoryFiles LargeScript() {
    MemoryFiles m;
    std::string script = "STRINGTABLE BEGIN\n";
    for (int i = 1; i <= 100; ++i) script += std::to_string(i) + ", \"文字列 number " + std::to_string(i) + "\"\n";
    script += "END\n";
    for (int d = 1; d <= 10; ++d) {
        script += std::to_string(d) + " DIALOG 0, 0, 200, 100\nSTYLE WS_POPUP | WS_CAPTION\nCAPTION \"設定\"\nBEGIN\n";
        for (int c = 0; c < 25; ++c) script += "  RADIOBUTTON \"項目\", " + std::to_string(100 + c) + ", 8, 8, 40, 8\n";
        script += "END\n";
    }
    for (int w = 0; w < 40; ++w) {
        const std::string name = "w" + std::to_string(w) + ".wav";
        script += "W" + std::to_string(w) + " WAVE \"" + name + "\"\n";
        m.files["res/" + name] = Recording(25000, static_cast<unsigned>(w));
    }
    m.files["res/big.rc"] = script;
    return m;
}

void BM_CompileAndGenerate(benchmark::State& state) {
    MemoryFiles files = LargeScript();
    size_t out = 0;
    for (auto _ : state) {
        const std::string code = rc::GenerateCpp(rc::CompileScript(files, "res/big.rc"), "big.rc");
        out = code.size();
        benchmark::DoNotOptimize(code.data());
    }
    state.counters["output_bytes"] = static_cast<double>(out);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1000000);
}
BENCHMARK(BM_CompileAndGenerate)->Unit(benchmark::kMillisecond);

// A table the size of the clock's, looked up the way the clock does it.
struct RunTimeTable {
    RunTimeTable() {
        for (int i = 0; i < 64; ++i) names.push_back("WCLK" + std::to_string(i));
        for (size_t i = 0; i < names.size(); ++i) {
            entries.push_back({{0, "WAVE"}, {0, names[i].c_str()}, data, sizeof data});
        }
        entries.push_back({{6, nullptr}, {1, nullptr}, block, sizeof block});
        for (int i = 0; i < kPhraseParts; ++i) {
            phrase.push_back("PHRASE" + std::to_string(i));
            recordings.push_back(Recording(kFragmentBytes, static_cast<unsigned>(i)));
        }
        for (int i = 0; i < kPhraseParts; ++i) {
            const auto* bytes = reinterpret_cast<const BYTE*>(recordings[i].data());
            entries.push_back({{0, "WAVE"}, {0, phrase[i].c_str()}, bytes, kFragmentBytes});
        }
    }
    // The most a phrase plays (signal, 午前, hour, tens, units, ending) and
    // the clock's median fragment.
    static constexpr int kPhraseParts = 6;
    static constexpr DWORD kFragmentBytes = 12000;
    static constexpr BYTE data[] = "RIFF";
    static constexpr BYTE block[] = "\0\x0cNozo Clock S\0\0\0\0\0\0\0\0\0\0\0\0\0";
    std::vector<std::string> names;
    std::vector<std::string> phrase;
    std::vector<std::string> recordings;
    std::vector<win16::ResourceEntry> entries;
};

void BM_FindLoadLockFree(benchmark::State& state) {
    RunTimeTable table;
    const win16::ResourceTableRegistration registration(table.entries.data(), table.entries.size());
    for (auto _ : state) {
        const HRSRC found = FindResource(win16::kAppInstance, "wclk63", "Wave");
        const HGLOBAL memory = LoadResource(win16::kAppInstance, found);
        benchmark::DoNotOptimize(LockResource(memory));
        UnlockResource(memory);
        FreeResource(memory);
    }
}
BENCHMARK(BM_FindLoadLockFree);

// The clock loads and locks every fragment of a phrase before the first
// plays, and frees them all after the last.
void BM_LoadPhraseRecordings(benchmark::State& state) {
    RunTimeTable table;
    const win16::ResourceTableRegistration registration(table.entries.data(), table.entries.size());
    HGLOBAL loaded[RunTimeTable::kPhraseParts];
    for (auto _ : state) {
        for (int i = 0; i < RunTimeTable::kPhraseParts; ++i) {
            loaded[i] = LoadResource(win16::kAppInstance, FindResource(win16::kAppInstance, table.phrase[i].c_str(), "WAVE"));
            benchmark::DoNotOptimize(LockResource(loaded[i]));
        }
        for (HGLOBAL memory : loaded) {
            UnlockResource(memory);
            FreeResource(memory);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * RunTimeTable::kPhraseParts *
                            RunTimeTable::kFragmentBytes);
}
BENCHMARK(BM_LoadPhraseRecordings);

void BM_LoadString(benchmark::State& state) {
    RunTimeTable table;
    const win16::ResourceTableRegistration registration(table.entries.data(), table.entries.size());
    char buffer[20];
    for (auto _ : state) benchmark::DoNotOptimize(LoadString(win16::kAppInstance, 1, buffer, sizeof buffer));
}
BENCHMARK(BM_LoadString);

}  // namespace
