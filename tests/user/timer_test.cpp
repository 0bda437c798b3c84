// Timers: served when nothing else waits, never made up after a block, and
// the wait for them costs no real time on a virtual clock.
#include "user_fixture.h"

namespace user_test {
namespace {

class TimerTest : public UserTest {};

// Takes every message there is now, without waiting; returns the timer ids.
std::vector<UINT> DrainTimers() {
    std::vector<UINT> ids;
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_TIMER) ids.push_back(msg.wParam);
    }
    return ids;
}

TEST_F(TimerTest, WaitingJumpsTheVirtualClockToTheTimer) {
    const HWND hwnd = MakeTopLevel();
    SetTimer(hwnd, 1, 500, nullptr);
    MSG msg;
    for (uint64_t expected = 500; expected <= 2000; expected += 500) {
        ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
        EXPECT_EQ(Clock().MonotonicMs(), expected);
    }
}

TEST_F(TimerTest, OnTheRealClockTheWaitSleepsUntilTheTimer) {
    win16::SetTimeSource(nullptr);
    const uint64_t start = win16::Time().MonotonicMs();
    const HWND hwnd = MakeTopLevel();
    SetTimer(hwnd, 1, 20, nullptr);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_GE(win16::Time().MonotonicMs() - start, 20u);
}

TEST_F(TimerTest, TimersWaitBehindPostedMessages) {
    const HWND hwnd = MakeTopLevel();
    SetTimer(hwnd, 1, 100, nullptr);
    Clock().Pass(100);
    for (int i = 0; i < 3; ++i) PostMessage(hwnd, WM_USER + i, 0, 0);
    MSG msg;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + i));
    }
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    // PM_NOREMOVE leaves a due timer due.
    Clock().Pass(100);
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(DrainTimers(), std::vector<UINT>{1});
}

TEST_F(TimerTest, ABlockGivesOneMessageAndKeepsThePhase) {
    const HWND hwnd = MakeTopLevel();
    SetTimer(hwnd, 1, 500, nullptr);
    Clock().Pass(3200);  // six periods missed while blocked
    EXPECT_EQ(DrainTimers(), std::vector<UINT>{1});
    Clock().Pass(299);  // 3499: the next is at 3500, not 3700
    EXPECT_TRUE(DrainTimers().empty());
    Clock().Pass(1);
    EXPECT_EQ(DrainTimers(), std::vector<UINT>{1});
}

TEST_F(TimerTest, EarliestDueFirstAndIdsPerWindow) {
    const HWND a = MakeTopLevel("a");
    const HWND b = MakeTopLevel("b");
    SetTimer(a, 1, 300, nullptr);
    SetTimer(b, 1, 100, nullptr);  // the same id on another window is another timer
    SetTimer(a, 2, 200, nullptr);
    Clock().Pass(300);
    std::vector<HWND> order;
    MSG msg;
    while (PeekMessage(&msg, 0, WM_TIMER, WM_TIMER, PM_REMOVE)) order.push_back(msg.hwnd);
    EXPECT_EQ(order, (std::vector<HWND>{b, a, a}));
    EXPECT_TRUE(KillTimer(b, 1));
    EXPECT_FALSE(KillTimer(b, 1));
    EXPECT_TRUE(KillTimer(a, 1));
}

TEST_F(TimerTest, SettingAgainRestartsAndDestroyingKills) {
    const HWND hwnd = MakeTopLevel();
    EXPECT_EQ(SetTimer(hwnd, 7, 500, nullptr), 7u);
    Clock().Pass(400);
    SetTimer(hwnd, 7, 500, nullptr);
    Clock().Pass(400);
    EXPECT_TRUE(DrainTimers().empty()) << "restarted at 400, due at 900";
    Clock().Pass(100);
    EXPECT_EQ(DrainTimers(), std::vector<UINT>{7});
    DestroyWindow(hwnd);
    Clock().Pass(1000);
    EXPECT_TRUE(DrainTimers().empty());
    EXPECT_EQ(SetTimer(hwnd, 1, 100, nullptr), 0u) << "no timer for a window that is gone";
}

TEST_F(TimerTest, WindowlessTimersGetTheirOwnIds) {
    const UINT first = SetTimer(0, 5, 100, nullptr);
    const UINT second = SetTimer(0, 5, 100, nullptr);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    Clock().Pass(100);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, 0);
    const HWND hwnd = MakeTopLevel();
    EXPECT_FALSE(PeekMessage(&msg, hwnd, 0, 0, PM_REMOVE)) << "a window's filter leaves windowless timers";
}

}  // namespace
}  // namespace user_test
