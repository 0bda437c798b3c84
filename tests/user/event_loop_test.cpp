// The loop's sources: a round dispatches the sources it began with, even when
// one of them changes the sources and polls again from inside its dispatch
// (as a dialog run from a source's input does).
#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "user/event_loop.h"

namespace {

using win16::user::EventLoop;
using win16::user::Events;

// A pipe whose read end is the source; a dispatch takes one byte and says so.
class PipeSource : public win16::user::EventSource {
public:
    PipeSource(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {
        EXPECT_EQ(pipe2(fds_, O_NONBLOCK), 0);
    }
    ~PipeSource() override {
        Events().Remove(this);
        close(fds_[0]);
        close(fds_[1]);
    }
    void MakeReady() { EXPECT_EQ(write(fds_[1], "x", 1), 1); }
    int Fd() const override { return fds_[0]; }
    void Dispatch(short) override {
        char byte;
        if (read(fds_[0], &byte, 1) == 1) log_.push_back(std::to_string(depth_) + ":" + name_);
        if (auto action = std::exchange(on_next_dispatch_, nullptr)) action();
    }
    void OnNextDispatch(std::function<void()> action) { on_next_dispatch_ = std::move(action); }
    static inline int depth_ = 0;

private:
    std::string name_;
    std::vector<std::string>& log_;
    int fds_[2] = {-1, -1};
    std::function<void()> on_next_dispatch_;
};

TEST(EventLoopRound, ASourceThatPollsAgainLeavesTheOuterRoundItsOwnSources) {
    std::vector<std::string> log;
    PipeSource first("first", log), second("second", log), added("added", log);
    Events().Add(&first);
    Events().Add(&second);
    first.MakeReady();
    first.OnNextDispatch([&] {
        // Leaves the loop and brings another source, then polls from inside.
        Events().Remove(&first);
        Events().Add(&added);
        added.MakeReady();
        PipeSource::depth_ = 1;
        EXPECT_TRUE(Events().DispatchReady());
        PipeSource::depth_ = 0;
        second.MakeReady();
    });
    second.MakeReady();
    EXPECT_TRUE(Events().DispatchReady());
    // The inner round took "second" and "added"; the outer one goes on with
    // "second", which it began with and which has input again, never "added".
    EXPECT_EQ(log, (std::vector<std::string>{"0:first", "1:second", "1:added", "0:second"}));
    log.clear();
    // The next round is an outer one again, over the sources there are now.
    added.MakeReady();
    EXPECT_TRUE(Events().DispatchReady());
    EXPECT_EQ(log, (std::vector<std::string>{"0:added"}));
}

}  // namespace
