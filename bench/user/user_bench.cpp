// The cost of the message machinery a clock leans on twice a second:
// posting and dispatching, sending, serving timers among many, the in-process
// runner's hand-over, a window's move, and wsprintf.
#include <benchmark/benchmark.h>

#include "kernel/module.h"
#include "kernel/time_source.h"
#include "testing/program_runner.h"
#include "user/windows/user_system.h"
#include "win16/user.h"

namespace {

LRESULT CountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    static volatile int count;
    if (msg >= WM_USER || msg == WM_TIMER) {
        count = count + 1;
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A fresh USER on a virtual clock with one window.
class Desk {
public:
    Desk() {
        win16::SetTimeSource(&clock_);
        win16::user::StartUser();
        WNDCLASS wc{};
        wc.lpfnWndProc = CountingProc;
        wc.hInstance = win16::kAppInstance;
        wc.lpszClassName = "Bench";
        RegisterClass(&wc);
        hwnd_ = CreateWindow("Bench", "Bench", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, win16::kAppInstance, nullptr);
    }
    ~Desk() {
        win16::user::StopUser();
        win16::SetTimeSource(nullptr);
    }
    HWND Window() const { return hwnd_; }
    win16::VirtualTimeSource& Clock() { return clock_; }

private:
    win16::VirtualTimeSource clock_{0};
    HWND hwnd_ = 0;
};

void BM_PostGetDispatch(benchmark::State& state) {
    Desk desk;
    MSG msg;
    for (auto _ : state) {
        PostMessage(desk.Window(), WM_USER, 1, 2);
        GetMessage(&msg, 0, 0, 0);
        DispatchMessage(&msg);
    }
}
BENCHMARK(BM_PostGetDispatch);

void BM_SendMessage(benchmark::State& state) {
    Desk desk;
    for (auto _ : state) benchmark::DoNotOptimize(SendMessage(desk.Window(), WM_USER, 1, 2));
}
BENCHMARK(BM_SendMessage);

// One timer due among many: what each tick of a busy program costs.
void BM_ServeOneTimerAmong(benchmark::State& state) {
    Desk desk;
    const int timers = static_cast<int>(state.range(0));
    for (int i = 1; i <= timers; ++i) SetTimer(desk.Window(), i, 500 + i, nullptr);
    MSG msg;
    for (auto _ : state) {
        GetMessage(&msg, 0, 0, 0);  // waits (virtually) for the next one
        DispatchMessage(&msg);
    }
}
BENCHMARK(BM_ServeOneTimerAmong)->Arg(1)->Arg(16)->Arg(256);

// A virtual hour of a 500 ms ticker through the runner: 7200 hand-overs.
void BM_RunnerHourOfTicks(benchmark::State& state) {
    for (auto _ : state) {
        win16::testing::ProgramRunner runner;
        runner.Start([] {
            const HWND hwnd = CreateWindow("#32772", "", WS_POPUP, 0, 0, 0, 0, 0, 0, 0, nullptr);
            SetTimer(hwnd, 1, 500, nullptr);
            MSG msg;
            while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
            return 0;
        });
        runner.RunFor(3600 * 1000);
    }
}
BENCHMARK(BM_RunnerHourOfTicks)->Unit(benchmark::kMillisecond);

// A shown window moved a pixel to and fro, as a drag moves it: the
// messages of the move and what the presentation is told of its new place.
void BM_MoveShownWindow(benchmark::State& state) {
    Desk desk;
    ShowWindow(desk.Window(), SW_SHOWNOACTIVATE);
    int x = 0;
    for (auto _ : state) {
        x ^= 1;
        SetWindowPos(desk.Window(), 0, x, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}
BENCHMARK(BM_MoveShownWindow);

void BM_Wsprintf(benchmark::State& state) {
    char out[80];
    for (auto _ : state) benchmark::DoNotOptimize(wsprintf(out, "%02d:%02d PM - %ls", 11, 59, "Clock"));
}
BENCHMARK(BM_Wsprintf);

}  // namespace
