#include "testing/program_runner.h"

#include <stdexcept>
#include <vector>

#include "kernel/module.h"
#include "kernel/profile_store.h"
#include "testing/headless_user.h"
#include "user/windows/user_system.h"
#include "win16/user.h"

namespace win16::testing {
namespace {

// Thrown from the program's wait to unwind a program that would not end.
// Not a std::exception, so that a program's catch of those lets it pass.
struct ProgramStopped {};

// Rounds of waiting with a timer that is already due before the runner
// gives up on a program that never takes it.
constexpr int kMaxStalls = 10000;

int64_t DefaultWallStart() { return ParseLocalTimeMs("1995-01-02 09:00:00"); }

void DestroyTopLevelWindows() {
    std::vector<HWND> windows;
    EnumWindows([](HWND hwnd, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&windows));
    for (HWND hwnd : windows) DestroyWindow(hwnd);
    PostQuitMessage(0);
}

}  // namespace

void RegisterProgramClass(const char* class_name, WNDPROC proc) {
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = win16::kAppInstance;
    wc.lpszClassName = class_name;
    RegisterClass(&wc);
}

// The program's wait: hands the baton to the test and runs what it asks.
class ProgramRunner::Waiter final : public user::IdleWait {
public:
    explicit Waiter(ProgramRunner& runner) : runner_(runner) {}

    void Wait(std::optional<uint64_t> deadline_ms) override {
        if (runner_.aborting_) throw ProgramStopped{};
        if (MoveClockToTimer(deadline_ms)) return;
        Request request = runner_.ProgramHandsOver(ProgramState::kWaiting, deadline_ms);
        for (;;) {
            switch (request) {
                case Request::kResume:
                    return;
                case Request::kAbort:
                    throw ProgramStopped{};
                case Request::kCall: {
                    std::function<void()> fn = std::move(runner_.call_);
                    fn();
                    // Back in its wait, as after any message it handled.
                    kernel::WritePendingProfiles();
                    request = runner_.ProgramHandsOver(ProgramState::kCallReturned, deadline_ms);
                    break;
                }
            }
        }
    }

private:
    // Within RunFor, a timer before its end needs nobody else: the clock
    // jumps to it here, with no hand-over to the test's thread (which waits).
    bool MoveClockToTimer(std::optional<uint64_t> deadline_ms) {
        if (!runner_.run_until_ || !deadline_ms || *deadline_ms > *runner_.run_until_) return false;
        const uint64_t now = runner_.clock_->MonotonicMs();
        if (*deadline_ms <= now) return false;  // due already: let RunFor see it
        runner_.clock_->Pass(*deadline_ms - now);
        return true;
    }

    ProgramRunner& runner_;
};

ProgramRunner::ProgramRunner(RunnerOptions options)
    : options_(options),
      clock_(std::make_unique<VirtualTimeSource>(options.wall_start_ms >= 0 ? options.wall_start_ms : DefaultWallStart())),
      previous_clock_(&Time()),
      waiter_(std::make_unique<Waiter>(*this)) {
    SetTimeSource(clock_.get());
    if (options_.start_user) headless_ = &StartHeadlessUser();
    previous_waiter_ = user::Events().GetIdleWait();
    user::Events().SetIdleWait(waiter_.get());
}

ProgramRunner::~ProgramRunner() {
    Stop();
    user::Events().SetIdleWait(previous_waiter_);
    if (options_.start_user) user::StopUser();
    SetTimeSource(previous_clock_);
}

ScriptedPresentation& ProgramRunner::Headless() {
    if (headless_ == nullptr) throw std::logic_error("this runner did not start USER");
    return *headless_;
}

void ProgramRunner::Start(std::function<int()> entry) {
    if (state_ != ProgramState::kNotStarted || thread_.joinable()) throw std::logic_error("the program was started already");
    thread_ = std::thread([this, entry = std::move(entry)]() mutable { ProgramMain(std::move(entry)); });
    ResumeUntilWaiting();
    RethrowProgramError();
}

void ProgramRunner::RunFor(uint64_t ms) {
    if (state_ == ProgramState::kNotStarted) throw std::logic_error("RunFor before Start");
    const uint64_t end = clock_->MonotonicMs() + ms;
    int stalls = 0;
    run_until_ = end;
    while (!Finished()) {
        ResumeUntilWaiting();
        if (Finished()) break;
        const uint64_t now = clock_->MonotonicMs();
        if (deadline_ && *deadline_ <= end) {
            if (*deadline_ > now) {
                clock_->Pass(*deadline_ - now);
                stalls = 0;
            } else if (++stalls > kMaxStalls) {
                run_until_.reset();
                throw std::runtime_error("the program waits for a timer that is due but never takes it");
            }
            continue;
        }
        if (now < end) clock_->Pass(end - now);
        break;
    }
    run_until_.reset();
    RethrowProgramError();
}

void ProgramRunner::RunUntilIdle() {
    if (state_ == ProgramState::kNotStarted) throw std::logic_error("RunUntilIdle before Start");
    if (!Finished()) ResumeUntilWaiting();
    RethrowProgramError();
}

CallResult ProgramRunner::Call(std::function<void()> fn) {
    RequireWaiting("Call");
    call_ = std::move(fn);
    ++pending_calls_;
    Send(Request::kCall);
    RethrowProgramError();
    if (state_ == ProgramState::kWaiting) return CallResult::kInNestedLoop;
    --pending_calls_;
    return CallResult::kReturned;
}

void ProgramRunner::Stop() {
    if (state_ == ProgramState::kNotStarted && !thread_.joinable()) return;
    try {
        for (int round = 0; round < 16 && !Finished(); ++round) {
            Call([] { PostQuitMessage(0); });
            RunUntilIdle();
        }
        if (!Finished()) {
            Call(DestroyTopLevelWindows);
            RunUntilIdle();
        }
    } catch (...) {
        // A program that fails while ending is unwound below.
    }
    aborting_ = true;
    while (!Finished()) Send(Request::kAbort);
    if (thread_.joinable()) thread_.join();
}

void ProgramRunner::ProgramMain(std::function<int()> entry) {
    baton_.Await(Baton::Side::kProgram);
    try {
        exit_code_ = entry();
        kernel::WritePendingProfiles();  // as the end of the process would
    } catch (const ProgramStopped&) {
        exit_code_ = -1;
    } catch (...) {
        program_error_ = std::current_exception();
    }
    state_ = ProgramState::kFinished;
    baton_.Release(Baton::Side::kProgram);
}

ProgramRunner::Request ProgramRunner::ProgramHandsOver(ProgramState state, std::optional<uint64_t> deadline) {
    state_ = state;
    deadline_ = deadline;
    baton_.Pass(Baton::Side::kProgram);
    return request_;
}

void ProgramRunner::Send(Request request) {
    request_ = request;
    baton_.Pass(Baton::Side::kTest);
}

void ProgramRunner::ResumeUntilWaiting() {
    while (!Finished()) {
        Send(Request::kResume);
        if (state_ != ProgramState::kCallReturned) return;
        --pending_calls_;
    }
}

void ProgramRunner::RequireWaiting(const char* what) const {
    if (state_ != ProgramState::kWaiting && state_ != ProgramState::kCallReturned) {
        throw std::logic_error(std::string(what) + " needs a program that is waiting");
    }
}

void ProgramRunner::RethrowProgramError() {
    if (!program_error_) return;
    std::exception_ptr error = program_error_;
    program_error_ = nullptr;
    std::rethrow_exception(error);
}

}  // namespace win16::testing
