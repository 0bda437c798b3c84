#include "user/wait_set.h"

#include <sys/epoll.h>

#include <algorithm>

namespace win16::user {

// What poll() reports and what epoll reports are the same bits on Linux.
static_assert(EPOLLIN == POLLIN && EPOLLPRI == POLLPRI && EPOLLOUT == POLLOUT && EPOLLERR == POLLERR &&
              EPOLLHUP == POLLHUP);

bool WaitSet::Matches(std::span<const pollfd> fds, uint64_t generation) const {
    const auto same = [](const pollfd& a, const pollfd& b) { return a.fd == b.fd && a.events == b.events; };
    return generation == generation_ && std::equal(fds.begin(), fds.end(), registered_.begin(), registered_.end(), same);
}

// A set that epoll refuses is remembered as such, so that it is not tried
// again at every wait until it changes.
void WaitSet::Rebuild(std::span<const pollfd> fds, uint64_t generation) {
    registered_.assign(fds.begin(), fds.end());
    generation_ = generation;
    epoll_ = kernel::UniqueFd(epoll_create1(EPOLL_CLOEXEC));
    if (!epoll_.Valid()) return;
    for (size_t i = 0; i < fds.size(); ++i) {
        if (fds[i].fd < 0) continue;  // poll() passes over these too
        epoll_event event{};
        event.events = static_cast<uint16_t>(fds[i].events);
        event.data.u64 = i;
        if (epoll_ctl(epoll_.Get(), EPOLL_CTL_ADD, fds[i].fd, &event) != 0) {
            epoll_.Reset();
            return;
        }
    }
}

int WaitSet::Poll(std::span<pollfd> fds, int timeout_ms, uint64_t generation) {
    if (!Matches(fds, generation)) Rebuild(fds, generation);
    if (!epoll_.Valid()) return poll(fds.data(), fds.size(), timeout_ms);
    events_.resize(std::max<size_t>(fds.size(), 1));
    for (pollfd& fd : fds) fd.revents = 0;
    const int ready = epoll_wait(epoll_.Get(), events_.data(), static_cast<int>(events_.size()), timeout_ms);
    for (int i = 0; i < ready; ++i) fds[events_[i].data.u64].revents = static_cast<short>(events_[i].events);
    return ready;
}

}  // namespace win16::user
