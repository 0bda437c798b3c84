// Runs a whole program (a callable that calls its WinMain) in-process on a
// virtual clock, on a thread of its own that strictly alternates with the
// test's: while the test runs, the program waits where it would have waited
// for input or a timer, and the test advances the clock.
//
//   ProgramRunner runner;
//   runner.Start([] { return WinMain(win16::kAppInstance, 0, cmd, SW_SHOW); });
//   runner.RunFor(60'000);                        // one virtual minute
//   runner.Call([] { PostMessage(FindWindow("X", nullptr), WM_CLOSE, 0, 0); });
//   runner.RunUntilIdle();
//   EXPECT_TRUE(runner.Finished());
//
// Between calls the test may read the platform's state directly (windows,
// menus, the headless records): the program is not running then. While a
// runner exists, only the program's thread may wait for messages, and a
// program that never waits (a loop around PeekMessage) never hands back.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "kernel/time_source.h"
#include "testing/baton.h"
#include "testing/scripted_presentation.h"
#include "user/event_loop.h"

namespace win16::testing {

// What every small test program starts with: its window class, by name,
// with its window procedure.
void RegisterProgramClass(const char* class_name, WNDPROC proc);

struct RunnerOptions {
    // The virtual wall clock at the start (milliseconds since the epoch);
    // -1: 1995-01-02 09:00:00 local time.
    int64_t wall_start_ms = -1;
    // Start USER afresh (headless) for the run, and stop it after.
    bool start_user = true;
};

enum class CallResult {
    kReturned,       // the function returned
    kInNestedLoop,   // it entered a nested loop (a modal box) that is now waiting
};

class ProgramRunner {
public:
    explicit ProgramRunner(RunnerOptions options = {});
    // Stops a program that has not ended, then puts the clock and USER back.
    ~ProgramRunner();
    ProgramRunner(const ProgramRunner&) = delete;
    ProgramRunner& operator=(const ProgramRunner&) = delete;

    // Starts the program and runs it until it first waits.
    void Start(std::function<int()> entry);
    // Lets `ms` virtual milliseconds pass, the program running from one timer
    // or event to the next; with nothing due before the end the clock jumps
    // straight there. Ends early when the program ends.
    void RunFor(uint64_t ms);
    // Runs the program until it waits, without moving the clock.
    void RunUntilIdle();
    // Runs `fn` on the program's thread, as if a message had been
    // dispatched, and returns when it has returned or when the nested loop
    // it entered waits (the loop goes on at the next RunFor/RunUntilIdle).
    CallResult Call(std::function<void()> fn);
    // A Call whose function is still inside its nested loop.
    bool CallPending() const { return pending_calls_ > 0; }

    bool Finished() const { return state_ == ProgramState::kFinished; }
    // The entry's result; -1 when it was stopped.
    int ExitCode() const { return exit_code_; }
    // Ends a program that has not ended: posts WM_QUIT (every nested loop
    // passes it on outwards), then destroys its windows, and as a last
    // resort unwinds its thread from where it waits.
    void Stop();

    VirtualTimeSource& Clock() { return *clock_; }
    // The scripted headless screen of this run (when the runner started USER).
    ScriptedPresentation& Headless();

private:
    enum class ProgramState { kNotStarted, kWaiting, kCallReturned, kFinished };
    enum class Request { kResume, kCall, kAbort };
    class Waiter;

    void ProgramMain(std::function<int()> entry);
    // The program's side: reports `state` and waits for the next request.
    Request ProgramHandsOver(ProgramState state, std::optional<uint64_t> deadline);
    // Hands the program a request and takes the baton back when it waits,
    // has run a call or has ended.
    void Send(Request request);
    // Resumes until the program waits (counting calls that returned) or ends.
    void ResumeUntilWaiting();
    void RequireWaiting(const char* what) const;
    void RethrowProgramError();

    RunnerOptions options_;
    std::unique_ptr<VirtualTimeSource> clock_;
    TimeSource* previous_clock_ = nullptr;
    ScriptedPresentation* headless_ = nullptr;
    std::unique_ptr<Waiter> waiter_;
    user::IdleWait* previous_waiter_ = nullptr;

    Baton baton_;
    std::thread thread_;
    // Written by one side before it passes the baton, read by the other after.
    ProgramState state_ = ProgramState::kNotStarted;
    std::optional<uint64_t> deadline_;
    // While RunFor runs: its end. The program's wait then moves the clock to
    // a timer before it by itself, without a hand-over.
    std::optional<uint64_t> run_until_;
    Request request_ = Request::kResume;
    std::function<void()> call_;
    bool aborting_ = false;
    int pending_calls_ = 0;
    int exit_code_ = -1;
    std::exception_ptr program_error_;
};

}  // namespace win16::testing
