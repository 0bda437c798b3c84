// The queue: what comes first, filters, and what DispatchMessage calls.
#include <unistd.h>

#include <chrono>
#include <thread>

#include "user/event_loop.h"
#include "user/input.h"
#include "user_fixture.h"

namespace user_test {
namespace {

class MessageQueueTest : public UserTest {};

UINT NextMessage(MSG& msg) {
    GetMessage(&msg, 0, 0, 0);
    return msg.message;
}

TEST_F(MessageQueueTest, PostedComeFirstThenQuitThenPaintThenTimers) {
    const HWND hwnd = MakeTopLevel();
    ShowWindow(hwnd, SW_SHOWNORMAL);  // leaves the window to be painted
    SetTimer(hwnd, 1, 100, nullptr);
    Clock().Pass(200);
    PostMessage(hwnd, WM_USER + 1, 0, 0);
    PostQuitMessage(3);
    PostMessage(hwnd, WM_USER + 2, 0, 0);
    // A sent message never waits in the queue.
    EXPECT_EQ(SendMessage(hwnd, WM_USER + 9, 0, 0), 0);
    EXPECT_EQ(Log().received.back().message, static_cast<UINT>(WM_USER + 9));

    MSG msg;
    EXPECT_EQ(NextMessage(msg), static_cast<UINT>(WM_USER + 1));
    EXPECT_EQ(NextMessage(msg), static_cast<UINT>(WM_USER + 2));
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3);
    EXPECT_EQ(NextMessage(msg), static_cast<UINT>(WM_PAINT));
    DispatchMessage(&msg);  // DefWindowProc validates
    EXPECT_EQ(NextMessage(msg), static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(msg.hwnd, hwnd);
    EXPECT_EQ(msg.wParam, 1);
}

TEST_F(MessageQueueTest, PaintIsAskedUntilValidated) {
    const HWND hwnd = MakeTopLevel();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    // Taken but not painted: it comes again.
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    // A procedure that ignores WM_PAINT is not asked for ever.
    Log().handlers[WM_PAINT] = [](HWND, WPARAM, LPARAM) -> LRESULT { return 0; };
    DispatchMessage(&msg);
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    // Hidden windows are not painted.
    ShowWindow(hwnd, SW_HIDE);
    InvalidateRect(hwnd, nullptr, TRUE);
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
}

// The queue keeps count of the windows left to paint rather than visiting
// every window at each look; no change of another window may lose a paint.
TEST_F(MessageQueueTest, EachWindowLeftToPaintIsAskedWhateverHappensToTheOthers) {
    const HWND a = MakeTopLevel("a");
    const HWND b = MakeTopLevel("b");
    const HWND c = MakeTopLevel("c");
    for (HWND hwnd : {a, b, c}) ShowWindow(hwnd, SW_SHOWNORMAL);
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    auto only_paint_is = [&](HWND expected) {
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) return expected == 0;
        const bool right = msg.message == WM_PAINT && msg.hwnd == expected;
        DispatchMessage(&msg);  // DefWindowProc validates
        return right && !PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE);
    };
    InvalidateRect(a, nullptr, TRUE);
    InvalidateRect(b, nullptr, TRUE);
    ValidateRect(a, nullptr);
    EXPECT_TRUE(only_paint_is(b)) << "validating one window leaves the other to paint";
    InvalidateRect(a, nullptr, TRUE);
    ValidateRect(b, nullptr);
    EXPECT_TRUE(only_paint_is(a)) << "a window with nothing to paint validated";
    InvalidateRect(a, nullptr, TRUE);
    InvalidateRect(a, nullptr, TRUE);
    EXPECT_TRUE(only_paint_is(a)) << "a window invalidated twice is painted once";
    InvalidateRect(a, nullptr, TRUE);
    DestroyWindow(c);
    EXPECT_TRUE(only_paint_is(a)) << "a window with nothing to paint destroyed";
    InvalidateRect(a, nullptr, TRUE);
    const HWND d = MakeTopLevel("d");
    ShowWindow(d, SW_SHOWNORMAL);
    DestroyWindow(d);
    EXPECT_TRUE(only_paint_is(a)) << "a window destroyed before its paint";
    const RECT part{0, 0, 1, 1};
    InvalidateRect(b, nullptr, TRUE);
    ValidateRect(b, &part);
    EXPECT_TRUE(only_paint_is(b)) << "part of the update validated";
    ShowWindow(b, SW_HIDE);
    InvalidateRect(b, nullptr, TRUE);
    EXPECT_TRUE(only_paint_is(0));
    ShowWindow(b, SW_SHOWNORMAL);
    EXPECT_TRUE(only_paint_is(b)) << "a hidden window's paint waits for it to be shown";
    EXPECT_TRUE(only_paint_is(0));
}

TEST_F(MessageQueueTest, PeekAndFilters) {
    const HWND a = MakeTopLevel("a");
    const HWND b = MakeTopLevel("b");
    const HWND child = MakeChild(a, 5);
    PostMessage(b, WM_USER + 1, 0, 0);
    PostMessage(child, WM_USER + 2, 0, 0);
    PostMessage(a, WM_COMMAND, 7, 0);
    PostMessage(0, WM_USER + 3, 0, 0);
    MSG msg;

    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.hwnd, b);
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.hwnd, b) << "PM_NOREMOVE leaves the message";
    // A window's filter takes its children's messages too, in order.
    ASSERT_TRUE(PeekMessage(&msg, a, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, child);
    // A range filter.
    ASSERT_TRUE(PeekMessage(&msg, 0, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7);
    EXPECT_FALSE(PeekMessage(&msg, a, 0, 0, PM_REMOVE));
    // Messages posted to no window come only without a window filter.
    EXPECT_FALSE(PeekMessage(&msg, b, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&msg, 0, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, 0);
    // WM_QUIT is no window's, and comes whatever window is asked for.
    PostQuitMessage(0);
    ASSERT_TRUE(PeekMessage(&msg, a, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
}

TEST_F(MessageQueueTest, MessagesOfDestroyedWindowsAreDropped) {
    const HWND hwnd = MakeTopLevel();
    EXPECT_FALSE(PostMessage(0x7FF0, WM_USER, 0, 0));
    PostMessage(hwnd, WM_USER, 0, 0);
    DestroyWindow(hwnd);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PostMessage(hwnd, WM_USER, 0, 0));
    EXPECT_EQ(SendMessage(hwnd, WM_USER, 0, 0), 0);
}

TEST_F(MessageQueueTest, MessagesCarryTheirTimeAndCursor) {
    const HWND hwnd = MakeTopLevel();
    Clock().Pass(1234);
    SetCursorPos(-5, 40);
    PostMessage(hwnd, WM_USER, 0, 0);
    Clock().Pass(100);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.time, 1234u);
    EXPECT_EQ(GetMessageTime(), 1234);
    EXPECT_EQ(static_cast<SHORT>(LOWORD(GetMessagePos())), -5);
    EXPECT_EQ(HIWORD(GetMessagePos()), 40);
    EXPECT_EQ(GetTickCount(), 1334u);
}

TEST_F(MessageQueueTest, TimerCallbacksAndForgedTimerMessages) {
    static int calls;
    static UINT seen_id;
    calls = 0;
    const TIMERPROC proc = [](HWND, UINT msg, UINT id, DWORD) {
        ++calls;
        seen_id = id;
        EXPECT_EQ(msg, static_cast<UINT>(WM_TIMER));
    };
    const UINT id = SetTimer(0, 0, 50, proc);
    ASSERT_NE(id, 0u);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));  // waits for the timer
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    DispatchMessage(&msg);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen_id, id);
    // Anybody may post a WM_TIMER; only a live timer's own callback is called.
    KillTimer(0, id);
    DispatchMessage(&msg);
    const MSG forged{0, WM_TIMER, 99, reinterpret_cast<LPARAM>(proc), 0, {}};
    DispatchMessage(&forged);
    EXPECT_EQ(calls, 1);
}

TEST_F(MessageQueueTest, TranslateMessageTypesCharacters) {
    const HWND hwnd = MakeTopLevel();
    win16::user::PostInput(hwnd, WM_KEYDOWN, VK_SHIFT, 0, {});
    win16::user::PostInput(hwnd, WM_KEYDOWN, 'Q', 0, {});
    MSG msg;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
        TranslateMessage(&msg);
    }
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_CHAR));
    EXPECT_EQ(msg.wParam, 'Q');
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    win16::user::PostInput(hwnd, WM_KEYUP, VK_SHIFT, 0, {});
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST_F(MessageQueueTest, EventSourcesWakeTheWait) {
    const HWND hwnd = MakeTopLevel();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    {
        // A descriptor with input wakes the wait, and its callback may post.
        const win16::user::DescriptorWatch watch(fds[0], [&](short) {
            char byte = 0;
            if (read(fds[0], &byte, 1) == 1) PostMessage(hwnd, WM_USER + byte, 0, 0);
        });
        ASSERT_EQ(write(fds[1], "\x05", 1), 1);
        MSG msg;
        ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 5));
        EXPECT_EQ(Clock().MonotonicMs(), 0u) << "no time passes while input is there";
    }
    // With no source, no timer and no message, a virtual clock could only
    // hang: the wait says so instead.
    MSG msg;
    EXPECT_THROW(GetMessage(&msg, 0, 0, 0), std::runtime_error);
    close(fds[0]);
    close(fds[1]);
}

TEST_F(MessageQueueTest, OnTheRealClockInputEndsAWaitWithoutTimers) {
    win16::SetTimeSource(nullptr);
    const HWND hwnd = MakeTopLevel();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const win16::user::DescriptorWatch watch(fds[0], [&](short) {
        char byte = 0;
        if (read(fds[0], &byte, 1) == 1) PostMessage(hwnd, WM_USER, 0, 0);
    });
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(write(fds[1], "x", 1), 1);
    });
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    writer.join();
    close(fds[0]);
    close(fds[1]);
}

}  // namespace
}  // namespace user_test

namespace user_test {
namespace {

// An exception from a window procedure, a timer callback or an input source
// ends what it was handling, with a message, and the loop goes on.
TEST_F(MessageQueueTest, NoExceptionLeavesAProcedureOrTheLoop) {
    const HWND hwnd = MakeTopLevel();
    Log().handlers[WM_USER + 1] = [](HWND, WPARAM, LPARAM) -> LRESULT { throw std::bad_alloc(); };
    int handled = 0;
    Log().handlers[WM_USER + 2] = [&handled](HWND, WPARAM, LPARAM) -> LRESULT { return ++handled, 42; };
    testing::internal::CaptureStderr();
    EXPECT_EQ(SendMessage(hwnd, WM_USER + 1, 0, 0), 0);
    PostMessage(hwnd, WM_USER + 1, 0, 0);
    PostMessage(hwnd, WM_USER + 2, 0, 0);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(DispatchMessage(&msg), 0);
    // The failure's message box is modal: its loop may have handled the next
    // message already.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    EXPECT_EQ(handled, 1) << "the next message is handled as ever";
    EXPECT_EQ(SendMessage(hwnd, WM_USER + 2, 0, 0), 42);

    SetTimer(hwnd, 7, 10, [](HWND, UINT, UINT, DWORD) { throw std::runtime_error("timer"); });
    Clock().Pass(20);
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    DispatchMessage(&msg);
    KillTimer(hwnd, 7);

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    int dispatched = 0;
    {
        const win16::user::DescriptorWatch watch(fds[0], [&](short) {
            ++dispatched;
            throw std::runtime_error("source");
        });
        ASSERT_EQ(write(fds[1], "x", 1), 1);
        PostMessage(hwnd, WM_USER + 2, 0, 0);
        EXPECT_FALSE(PeekMessage(&msg, hwnd, WM_USER + 3, WM_USER + 3, PM_REMOVE));
        EXPECT_FALSE(PeekMessage(&msg, hwnd, WM_USER + 3, WM_USER + 3, PM_REMOVE));
        EXPECT_EQ(dispatched, 1) << "a source that failed is let go";
    }
    close(fds[0]);
    close(fds[1]);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("failed: std::bad_alloc"), std::string::npos) << said;
    EXPECT_NE(said.find("failed: timer"), std::string::npos) << said;
    EXPECT_NE(said.find("failed: source"), std::string::npos) << said;
    EXPECT_EQ(Headless().MessageBoxes().size(), 4u) << "each failure is told";
}

}  // namespace
}  // namespace user_test
