// The wait set answers as poll() would, and what it keeps registered with
// the kernel never outlives the descriptor it stood for.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "user/event_loop.h"
#include "user/wait_set.h"

namespace {

using win16::user::WaitSet;

struct Pipe {
    int read_end = -1, write_end = -1;
    Pipe() {
        int fds[2];
        EXPECT_EQ(pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
        read_end = fds[0];
        write_end = fds[1];
    }
    ~Pipe() { CloseBoth(); }
    void CloseBoth() {
        if (read_end >= 0) close(read_end);
        if (write_end >= 0) close(write_end);
        read_end = write_end = -1;
    }
    void Put() const { EXPECT_EQ(write(write_end, "x", 1), 1); }
    void Take() const {
        char byte;
        EXPECT_EQ(read(read_end, &byte, 1), 1);
    }
};

std::vector<short> Revents(const std::vector<pollfd>& fds) {
    std::vector<short> revents;
    for (const pollfd& fd : fds) revents.push_back(fd.revents);
    return revents;
}

// Asks the wait set and poll() the same question and wants the same answer.
void ExpectAsPoll(WaitSet& waits, std::vector<pollfd> fds, uint64_t generation, const char* state) {
    std::vector<pollfd> by_poll = fds;
    const int polled = poll(by_poll.data(), by_poll.size(), 0);
    const int waited = waits.Poll(fds, 0, generation);
    EXPECT_EQ(waited, polled) << state;
    EXPECT_EQ(Revents(fds), Revents(by_poll)) << state;
}

TEST(WaitSet, AnswersAsPollDoes) {
    WaitSet waits;
    Pipe a, b;
    std::vector<pollfd> fds{{a.read_end, POLLIN, 0}, {b.read_end, POLLIN, 0}, {-1, POLLIN, 0}, {b.write_end, POLLOUT, 0}};
    ExpectAsPoll(waits, fds, 1, "only a pipe's free room");
    b.Put();
    ExpectAsPoll(waits, fds, 1, "one readable");
    a.Put();
    ExpectAsPoll(waits, fds, 1, "two readable");
    a.Take();
    b.Take();
    close(a.write_end);
    a.write_end = -1;
    ExpectAsPoll(waits, fds, 1, "a writer gone");
    fds[3].events = POLLIN;
    ExpectAsPoll(waits, fds, 1, "other events asked of the same descriptor");

    // What epoll will not take is polled: the same descriptor twice, a file.
    std::vector<pollfd> twice{{b.read_end, POLLIN, 0}, {b.read_end, POLLIN, 0}};
    b.Put();
    ExpectAsPoll(waits, twice, 1, "one descriptor twice");
    FILE* file = tmpfile();
    ASSERT_NE(file, nullptr);
    ExpectAsPoll(waits, {{fileno(file), POLLIN, 0}, {b.read_end, POLLIN, 0}}, 1, "a plain file");
    fclose(file);
}

TEST(WaitSet, ADescriptorClosedAndItsNumberTakenAgainIsTheNewOnesOnly) {
    WaitSet waits;
    auto old_pipe = std::make_unique<Pipe>();
    const int number = old_pipe->read_end;
    std::vector<pollfd> fds{{number, POLLIN, 0}};
    ExpectAsPoll(waits, fds, 1, "registered");
    // The old pipe lives on behind a copy of its descriptor, as in a child
    // between fork and exec; its number goes to a new pipe.
    const int copy = dup(old_pipe->read_end);
    const int old_writer = old_pipe->write_end;
    close(old_pipe->read_end);
    old_pipe->read_end = -1;
    Pipe fresh;
    ASSERT_EQ(fresh.read_end, number);
    EXPECT_EQ(write(old_writer, "x", 1), 1);
    ExpectAsPoll(waits, fds, 2, "input only for the closed one");
    fresh.Put();
    ExpectAsPoll(waits, fds, 2, "input for the new one");
    close(copy);
}

// A source that goes and one that comes on the same descriptor number, in
// one round: the loop hears the new one.
class PipeSource : public win16::user::EventSource {
public:
    explicit PipeSource(int& heard) : heard_(heard) { win16::user::Events().Add(this); }
    ~PipeSource() override { win16::user::Events().Remove(this); }
    int Fd() const override { return pipe_.read_end; }
    void Dispatch(short) override {
        pipe_.Take();
        ++heard_;
    }
    Pipe pipe_;

private:
    int& heard_;
};

TEST(WaitSet, TheLoopHearsASourceThatTookTheNumberOfOneGone) {
    int heard_old = 0, heard_new = 0;
    auto old_source = std::make_unique<PipeSource>(heard_old);
    const int number = old_source->Fd();
    old_source->pipe_.Put();
    EXPECT_TRUE(win16::user::Events().DispatchReady());
    old_source.reset();
    PipeSource new_source(heard_new);
    ASSERT_EQ(new_source.Fd(), number);
    new_source.pipe_.Put();
    EXPECT_TRUE(win16::user::Events().DispatchReady());
    EXPECT_EQ(heard_old, 1);
    EXPECT_EQ(heard_new, 1);
}

}  // namespace
