// The help viewer on a topic of many paragraphs, in-process on the
// headless display: what laying the topic out costs in time, and the
// memory it holds while it shows the topic, next to the size of the file
// and of the file as decoded. What a user waits for, the viewer's whole
// start to its window drawn, is help_start_bench.sh's.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "help/help_file.h"
#include "help_viewer.h"
#include "kernel/module.h"
#include "kernel/time_source.h"
#include "user/windows/user_system.h"

namespace {

win16::help::HelpFile ManyParagraphs(int count) {
    win16::help::Topic topic{1, "Many", {}};
    for (int i = 0; i < count; ++i) topic.paragraphs.push_back({{{"abc " + std::to_string(i % 100), std::nullopt}}});
    return win16::help::HelpFile{"Big", 1, {std::move(topic)}};
}

// Small blocks and the large ones that malloc maps on their own.
size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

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
    // Memory is measured on one opening, after a small one has let go of
    // what an earlier run kept.
    DestroyWindow(helpview::OpenHelpViewer(win16::kAppInstance, ManyParagraphs(1)));
    Pump();
    const size_t start = HeapInUse();
    win16::help::HelpFile first = *win16::help::DecodeHelpFile(bytes);
    const size_t decoded = HeapInUse() - start;
    const HWND measured = helpview::OpenHelpViewer(win16::kAppInstance, std::move(first));
    ShowWindow(measured, SW_SHOWNORMAL);
    Pump();
    const size_t held = HeapInUse() - start - decoded;
    DestroyWindow(measured);
    Pump();
    for (auto _ : state) {
        const HWND viewer = helpview::OpenHelpViewer(win16::kAppInstance, *win16::help::DecodeHelpFile(bytes));
        ShowWindow(viewer, SW_SHOWNORMAL);
        Pump();
        DestroyWindow(viewer);
        Pump();
    }
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["decoded_MB"] = static_cast<double>(decoded) / 1e6;
    state.counters["viewer_MB"] = static_cast<double>(held) / 1e6;
    win16::user::StopUser();
    win16::SetTimeSource(nullptr);
}
BENCHMARK(BM_OpenTopicOfManyParagraphs)->Arg(1000)->Arg(65535)->Unit(benchmark::kMillisecond);

}  // namespace
