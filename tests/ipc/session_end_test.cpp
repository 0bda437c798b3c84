// The end of a desktop session: SIGTERM, SIGHUP and SIGINT close the
// program with WM_CLOSE, once, and never in the middle of a message.
#include <pthread.h>

#include <csignal>
#include <string>
#include <vector>

#include "ipc/session_end.h"
#include "kernel/module.h"
#include "ipc_fixture.h"
#include "testing/program_runner.h"

namespace ipc_test {
namespace {

using win16::testing::ProgramRunner;

constexpr UINT kSignalTwice = WM_USER + 10;  // raises the signal twice while it is handled
constexpr UINT kSignalOnce = WM_USER + 11;

// A program that notes what reaches its window.
struct ClosingProgram {
    static inline std::vector<std::string> events;
    static inline int signal_number = SIGTERM;
    static inline bool stubborn = false;  // refuses every WM_CLOSE

    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        switch (msg) {
            case kSignalTwice:
                events.push_back("begin");
                raise(signal_number);
                raise(signal_number);
                events.push_back("end");
                return 0;
            case kSignalOnce:
                raise(signal_number);
                return 0;
            case WM_CLOSE:
                events.push_back("close");
                if (!stubborn) DestroyWindow(hwnd);
                return 0;
            case WM_DESTROY:
                PostQuitMessage(3);
                return 0;
            default:
                return DefWindowProc(hwnd, msg, wParam, lParam);
        }
    }

    static int Main() {
        win16::testing::RegisterProgramClass("Closing", Proc);
        const HWND main = CreateWindow("Closing", "Closing", WS_OVERLAPPEDWINDOW, 0, 0, 0, 0, 0, 0, win16::kAppInstance, nullptr);
        // An owned window is its owner's to close.
        CreateWindow("Closing", "Owned", WS_POPUP, 0, 0, 0, 0, main, 0, win16::kAppInstance, nullptr);
        MSG msg;
        while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
        return static_cast<int>(msg.wParam);
    }
};

class SessionEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClosingProgram::events.clear();
        ClosingProgram::stubborn = false;
    }
};

TEST_F(SessionEndTest, EachSignalClosesTheMainWindowOnceAfterTheMessageInHand) {
    for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
        ClosingProgram::events.clear();
        ClosingProgram::signal_number = signal_number;
        win16::ipc::SessionEndSignals signals;
        ProgramRunner runner;
        runner.Start(ClosingProgram::Main);
        runner.Call([] { PostMessage(FindWindow("Closing", "Closing"), kSignalTwice, 0, 0); });
        runner.RunUntilIdle();
        EXPECT_TRUE(runner.Finished()) << signal_number;
        EXPECT_EQ(runner.ExitCode(), 3);
        EXPECT_EQ(ClosingProgram::events, (std::vector<std::string>{"begin", "end", "close"})) << signal_number;
    }
}

TEST_F(SessionEndTest, ASignalWhileClosingIsIgnored) {
    ClosingProgram::stubborn = true;
    ClosingProgram::signal_number = SIGTERM;
    win16::ipc::SessionEndSignals signals;
    ProgramRunner runner;
    runner.Start(ClosingProgram::Main);
    const auto signal_now = [] { PostMessage(FindWindow("Closing", "Closing"), kSignalOnce, 0, 0); };
    runner.Call(signal_now);
    runner.RunUntilIdle();
    runner.Call(signal_now);
    runner.RunUntilIdle();
    EXPECT_TRUE(signals.Closing());
    EXPECT_EQ(ClosingProgram::events, std::vector<std::string>{"close"});
    EXPECT_FALSE(runner.Finished()) << "the program may refuse to close";
}

TEST_F(SessionEndTest, TheSignalsAreTheProgramsOnlyWhileWatched) {
    struct sigaction before {};
    sigaction(SIGTERM, nullptr, &before);
    {
        win16::ipc::SessionEndSignals signals;
        struct sigaction during {};
        sigaction(SIGTERM, nullptr, &during);
        EXPECT_NE(during.sa_handler, before.sa_handler);
    }
    struct sigaction after {};
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// The same through the platform's main(), in a process of its own.
TEST(SessionEndProcess, SigtermWhileBusyEndsThePeerCleanly) {
    RuntimeDir runtime;
    ChildProcess peer(IPC_PEER, {kPeerClass}, runtime.Path());
    ASSERT_TRUE(peer.NextLine().value_or("").starts_with("ready"));
    {
        win16::user::StartUser();
        win16::ipc::StartDesktopSession(kPeerModule, "headless");
        PostMessage(FindWindow(kPeerClass, NULL), kPeerBusy, 0, 500);
        win16::ipc::StopDesktopSession();
        win16::user::StopUser();
    }
    ASSERT_EQ(peer.NextLine(), "begin");
    peer.Signal(SIGTERM);
    peer.Signal(SIGTERM);
    EXPECT_EQ(peer.Wait(), 0);
    EXPECT_EQ(peer.Lines(), (std::vector<std::string>{peer.Lines()[0], "begin", "end", "close", "destroy", "exit"}));
}

// A signal that comes before the program's loop runs (here one pending,
// blocked, from the start) still closes it the proper way once it does.
TEST(SessionEndProcess, ASignalPendingAtStartClosesThePeerOnceItRuns) {
    RuntimeDir runtime;
    sigset_t term, saved;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &term, &saved);
    ChildProcess peer(IPC_PEER, {kPeerClass}, runtime.Path());
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    peer.Signal(SIGTERM);
    EXPECT_EQ(peer.Wait(), 0);
    ASSERT_FALSE(peer.Lines().empty());
    EXPECT_TRUE(peer.Lines()[0].starts_with("ready"));
    EXPECT_EQ(std::vector<std::string>(peer.Lines().begin() + 1, peer.Lines().end()),
              (std::vector<std::string>{"close", "destroy", "exit"}));
}

}  // namespace
}  // namespace ipc_test
