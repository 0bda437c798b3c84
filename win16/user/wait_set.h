// What the message loop waits on, kept registered with the kernel (epoll)
// from one wait to the next. poll() hands the kernel every descriptor again
// at each wake-up, and an idle clock wakes twice a second to find them all
// quiet; here a wake-up costs the same with three descriptors as with none.
#pragma once

#include <poll.h>
#include <sys/epoll.h>

#include <cstdint>
#include <span>
#include <vector>

#include "kernel/unique_fd.h"

namespace win16::user {

class WaitSet {
public:
    // poll() on `fds`, with the same results. `generation` changes whenever
    // a descriptor may have been closed and another opened: the kernel's set
    // is then made afresh, as it is when `fds` differ from the last call's,
    // so that nothing registered outlives what it stood for. Where epoll
    // cannot take the descriptors (none left, one given twice), poll() it is.
    int Poll(std::span<pollfd> fds, int timeout_ms, uint64_t generation);

private:
    bool Matches(std::span<const pollfd> fds, uint64_t generation) const;
    void Rebuild(std::span<const pollfd> fds, uint64_t generation);

    kernel::UniqueFd epoll_;  // holds what `registered_` says; none where epoll refused it
    uint64_t generation_ = 0;
    std::vector<pollfd> registered_;
    std::vector<epoll_event> events_;
};

}  // namespace win16::user
