// The in-process runner, with a small program of its own: a window whose
// 500 ms timer counts ticks.
#include <stdexcept>

#include "testing/program_runner.h"
#include "user_fixture.h"

namespace user_test {
namespace {

using win16::testing::CallResult;
using win16::testing::ProgramRunner;

struct TickProgram {
    static inline std::vector<uint64_t> tick_times;
    static inline int block_on_tick = 0;   // 0: never
    static inline uint64_t block_ms = 0;
    static inline int quit_on_tick = 0;    // 0: never
    static inline bool throw_in_main = false;  // outside any window procedure

    static void Reset() {
        tick_times.clear();
        block_on_tick = quit_on_tick = 0;
        block_ms = 0;
        throw_in_main = false;
    }

    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        switch (msg) {
            case WM_TIMER: {
                tick_times.push_back(win16::Time().MonotonicMs());
                const int tick = static_cast<int>(tick_times.size());
                // A synchronous sound blocks the loop for its length.
                if (tick == block_on_tick) win16::Time().Pass(block_ms);
                if (tick == quit_on_tick) DestroyWindow(hwnd);
                return 0;
            }
            case WM_DESTROY:
                KillTimer(hwnd, 1);
                PostQuitMessage(7);
                return 0;
            default:
                return DefWindowProc(hwnd, msg, wParam, lParam);
        }
    }

    static int Main() {
        win16::testing::RegisterProgramClass("Ticker", Proc);
        const HWND hwnd = CreateWindow("Ticker", "Ticker", WS_OVERLAPPEDWINDOW, 0, 0, 0, 0, 0, 0, win16::kAppInstance, nullptr);
        SetTimer(hwnd, 1, 500, nullptr);
        ShowWindow(hwnd, SW_SHOWMINIMIZED);
        MSG msg;
        while (GetMessage(&msg, 0, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            if (throw_in_main && !tick_times.empty()) throw std::runtime_error("tick failed");
        }
        return static_cast<int>(msg.wParam);
    }
};

class ProgramRunnerTest : public ::testing::Test {
protected:
    void SetUp() override { TickProgram::Reset(); }
};

TEST_F(ProgramRunnerTest, TenVirtualMinutesAre1200Ticks) {
    ProgramRunner runner;
    runner.Start(TickProgram::Main);
    EXPECT_TRUE(IsIconic(FindWindow("Ticker", nullptr))) << "Start runs the program until it waits";
    runner.RunFor(10 * 60 * 1000);
    EXPECT_EQ(TickProgram::tick_times.size(), 1200u);
    EXPECT_EQ(TickProgram::tick_times.back(), 600000u);
    EXPECT_EQ(runner.Clock().MonotonicMs(), 600000u);
    EXPECT_FALSE(runner.Finished());
}

TEST_F(ProgramRunnerTest, ABlockInATickIsFollowedByOneTickNotSix) {
    TickProgram::block_on_tick = 2;
    TickProgram::block_ms = 3000;
    ProgramRunner runner;
    runner.Start(TickProgram::Main);
    runner.RunFor(5000);
    const std::vector<uint64_t> expected{500, 1000, 4000, 4500, 5000};
    EXPECT_EQ(TickProgram::tick_times, expected);
}

TEST_F(ProgramRunnerTest, RunForEndsWhenTheProgramEnds) {
    TickProgram::quit_on_tick = 3;
    ProgramRunner runner;
    runner.Start(TickProgram::Main);
    runner.RunFor(60000);
    EXPECT_TRUE(runner.Finished());
    EXPECT_EQ(runner.ExitCode(), 7);
    EXPECT_EQ(runner.Clock().MonotonicMs(), 1500u);
    EXPECT_THROW(runner.Call([] {}), std::logic_error);
}

TEST_F(ProgramRunnerTest, CallRunsOnTheProgramThreadAsIfDispatched) {
    ProgramRunner runner;
    runner.Start(TickProgram::Main);
    const std::thread::id test_thread = std::this_thread::get_id();
    std::thread::id seen;
    EXPECT_EQ(runner.Call([&] {
        seen = std::this_thread::get_id();
        PostMessage(FindWindow("Ticker", nullptr), WM_CLOSE, 0, 0);
    }), CallResult::kReturned);
    EXPECT_NE(seen, test_thread);
    EXPECT_FALSE(runner.Finished()) << "the posted message waits for the program to run";
    runner.RunUntilIdle();
    EXPECT_TRUE(runner.Finished());
    EXPECT_EQ(runner.ExitCode(), 7);
    EXPECT_EQ(runner.Clock().MonotonicMs(), 0u) << "no time passed";
}

TEST_F(ProgramRunnerTest, ACallThatOpensABoxReturnsWhileTheBoxWaits) {
    ProgramRunner runner;
    runner.Headless().SetPrintMessageBoxes(false);
    runner.Start(TickProgram::Main);
    runner.Headless().HoldNextMessageBox();
    int answer = 0;
    EXPECT_EQ(runner.Call([&] { answer = MessageBox(0, "Question", "Ticker", MB_YESNO); }), CallResult::kInNestedLoop);
    EXPECT_TRUE(runner.CallPending());
    runner.RunFor(2000);
    EXPECT_EQ(TickProgram::tick_times.size(), 4u) << "the box's loop serves the timer";
    // Answering from the program's side, as a click would.
    EXPECT_EQ(runner.Call([&] { runner.Headless().AnswerOpenMessageBox(IDNO); }), CallResult::kReturned);
    runner.RunUntilIdle();
    EXPECT_FALSE(runner.CallPending());
    EXPECT_EQ(answer, IDNO);
}

TEST_F(ProgramRunnerTest, StopEndsAProgramInsideANestedLoop) {
    ProgramRunner runner;
    runner.Headless().SetPrintMessageBoxes(false);
    runner.Start(TickProgram::Main);
    runner.Headless().HoldNextMessageBox();
    int answer = -1;
    runner.Call([&] { answer = MessageBox(0, "Never answered", "Ticker", MB_OK); });
    runner.Stop();
    EXPECT_TRUE(runner.Finished());
    EXPECT_EQ(runner.ExitCode(), 0) << "the quit went out through the box's loop";
    EXPECT_EQ(answer, 0) << "a box ended by WM_QUIT answers 0";
}

int StubbornMain() {
    MSG msg;
    for (;;) GetMessage(&msg, 0, 0, 0);  // ignores WM_QUIT
}

TEST_F(ProgramRunnerTest, StopUnwindsAProgramThatWillNotEnd) {
    ProgramRunner runner;
    SetTimer(0, 0, 1000, nullptr);
    runner.Start(StubbornMain);
    runner.RunFor(5000);
    runner.Stop();
    EXPECT_TRUE(runner.Finished());
    EXPECT_EQ(runner.ExitCode(), -1);
}

TEST_F(ProgramRunnerTest, AProgramsExceptionReachesTheTest) {
    TickProgram::throw_in_main = true;
    ProgramRunner runner;
    runner.Start(TickProgram::Main);
    EXPECT_THROW(runner.RunFor(1000), std::runtime_error);
    EXPECT_TRUE(runner.Finished());
}

TEST_F(ProgramRunnerTest, EachRunStartsFromNothing) {
    {
        ProgramRunner runner;
        runner.Start(TickProgram::Main);
        runner.RunFor(1000);
    }
    ProgramRunner runner;
    EXPECT_EQ(FindWindow("Ticker", nullptr), 0);
    WNDCLASS info{};
    EXPECT_FALSE(GetClassInfo(win16::kAppInstance, "Ticker", &info));
    EXPECT_EQ(runner.Clock().MonotonicMs(), 0u);
}

}  // namespace
}  // namespace user_test
