// The help viewer on a topic of many paragraphs: what opening it costs in
// time, and the memory it holds while it shows the topic, next to the
// size of the file and of the file as decoded.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "help/help_file.h"
#include "help_viewer.h"
#include "kernel/module.h"
#include "kernel/time_source.h"
#include "user/user_system.h"

namespace {

win16::help::HelpFile ManyParagraphs(int count) {
    win16::help::Topic topic{1, "Many", {}};
    for (int i = 0; i < count; ++i) topic.paragraphs.push_back({{{"abc " + std::to_string(i % 100), std::nullopt}}});
    return win16::help::HelpFile{"Big", 1, {std::move(topic)}};
}

size_t HeapInUse() { return mallinfo2().uordblks; }

void Pump() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

void BM_OpenTopicOfManyParagraphs(benchmark::State& state) {
    win16::VirtualTimeSource clock{0};
    win16::SetTimeSource(&clock);
    win16::user::StartUser();
    helpview::RegisterHelpViewer(win16::kAppInstance);
    const std::vector<uint8_t> bytes = win16::help::EncodeHelpFile(ManyParagraphs(static_cast<int>(state.range(0))));
    double held = 0;
    double decoded = 0;
    for (auto _ : state) {
        const size_t start = HeapInUse();
        win16::help::HelpFile file = *win16::help::DecodeHelpFile(bytes);
        const size_t before = HeapInUse();
        decoded = static_cast<double>(before - start);
        const HWND viewer = helpview::OpenHelpViewer(win16::kAppInstance, std::move(file));
        ShowWindow(viewer, SW_SHOWNORMAL);
        Pump();
        held = static_cast<double>(HeapInUse() - before);
        DestroyWindow(viewer);
        Pump();
    }
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["decoded_MB"] = decoded / 1e6;
    state.counters["viewer_MB"] = held / 1e6;
    win16::user::StopUser();
    win16::SetTimeSource(nullptr);
}
BENCHMARK(BM_OpenTopicOfManyParagraphs)->Arg(1000)->Arg(65535)->Unit(benchmark::kMillisecond);

}  // namespace
