// Where the message loop waits: file descriptors that bring input (the X
// server, signals through a pipe, other programs' sockets) and the time of
// the next timer.
//
// The wait reads the clock through win16::Time(): with a virtual clock it
// never sleeps, it lets the clock jump to the deadline instead. A test
// runner can take the wait over altogether (IdleWait).
#pragma once

#include <poll.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "user/wait_set.h"

namespace win16::user {

class EventSource {
public:
    virtual ~EventSource() = default;
    // The same descriptor for as long as the source is added: to watch
    // another, remove the source and add it again.
    virtual int Fd() const = 0;
    virtual short PollEvents() const { return POLLIN; }
    // Input already read into user space that poll() cannot see (a client
    // library's event queue).
    virtual bool HasPending() { return false; }
    // The descriptor is ready or input is pending. May post or send
    // messages, and add or remove sources.
    virtual void Dispatch(short revents) = 0;
};

// Takes over the wait when nothing is left to do; returns when the program
// should look for messages again.
class IdleWait {
public:
    virtual ~IdleWait() = default;
    virtual void Wait(std::optional<uint64_t> deadline_ms) = 0;
};

// Told before each wait, once the program has done what there was to do (a
// bridge that reports what changed meanwhile). It may not dispatch.
class WaitObserver {
public:
    virtual ~WaitObserver() = default;
    virtual void BeforeWait() = 0;
};

class EventLoop {
public:
    // Not owned: a source removes itself before it goes.
    void Add(EventSource* source);
    void Remove(EventSource* source);

    // Dispatches whatever is ready now; true when any source ran.
    bool DispatchReady();
    // Waits until a source had input or the monotonic clock reached
    // `deadline_ms` (no deadline: until input). May return early.
    void Wait(std::optional<uint64_t> deadline_ms);

    // Not owned: an observer removes itself before it goes.
    void AddWaitObserver(WaitObserver* observer);
    void RemoveWaitObserver(WaitObserver* observer);

    void SetIdleWait(IdleWait* idle) { idle_ = idle; }
    IdleWait* GetIdleWait() const { return idle_; }

private:
    struct PollSet {
        std::vector<EventSource*> sources;
        std::vector<pollfd> fds;
    };

    bool PollAndDispatch(int timeout_ms);
    bool PollAndDispatch(PollSet& set, int timeout_ms);
    void Dispatch(EventSource* source, short revents);
    bool Registered(EventSource* source) const;

    std::vector<EventSource*> sources_;
    std::vector<WaitObserver*> observers_;
    uint64_t sources_changed_ = 0;  // counts additions and removals
    WaitSet waits_;
    IdleWait* idle_ = nullptr;
    PollSet reused_;
    bool polling_ = false;
};

// The process's one event loop; it outlives StartUser/StopUser, so that
// sources may be registered before USER starts.
EventLoop& Events();

// Registers a source for the lifetime of this object.
class ScopedEventSource {
public:
    explicit ScopedEventSource(EventSource* source) : source_(source) { Events().Add(source_); }
    ~ScopedEventSource() { Events().Remove(source_); }
    ScopedEventSource(const ScopedEventSource&) = delete;
    ScopedEventSource& operator=(const ScopedEventSource&) = delete;

private:
    EventSource* source_;
};

// A descriptor watched for as long as this object lives, with a callback
// for when it is ready (a signal pipe, a listening socket).
class DescriptorWatch final : public EventSource {
public:
    DescriptorWatch(int fd, std::function<void(short revents)> on_ready, short events = POLLIN)
        : fd_(fd), events_(events), on_ready_(std::move(on_ready)) {
        Events().Add(this);
    }
    ~DescriptorWatch() override { Events().Remove(this); }
    DescriptorWatch(const DescriptorWatch&) = delete;
    DescriptorWatch& operator=(const DescriptorWatch&) = delete;

    int Fd() const override { return fd_; }
    short PollEvents() const override { return events_; }
    void Dispatch(short revents) override { on_ready_(revents); }

private:
    int fd_;
    short events_;
    std::function<void(short)> on_ready_;
};

}  // namespace win16::user
