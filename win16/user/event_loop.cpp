#include "user/event_loop.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "kernel/profile_store.h"
#include "kernel/time_source.h"
#include "user/windows/guarded_call.h"

namespace win16::user {

void EventLoop::Add(EventSource* source) {
    if (source == nullptr || Registered(source)) return;
    sources_.push_back(source);
    ++sources_changed_;
}

void EventLoop::Remove(EventSource* source) {
    if (std::erase(sources_, source) > 0) ++sources_changed_;
}

bool EventLoop::Registered(EventSource* source) const {
    return std::find(sources_.begin(), sources_.end(), source) != sources_.end();
}

void EventLoop::AddWaitObserver(WaitObserver* observer) {
    if (observer != nullptr && std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
        observers_.push_back(observer);
    }
}

void EventLoop::RemoveWaitObserver(WaitObserver* observer) { std::erase(observers_, observer); }

bool EventLoop::DispatchReady() { return PollAndDispatch(0); }

void EventLoop::Wait(std::optional<uint64_t> deadline_ms) {
    // What the program wrote to its profiles since it last waited is one
    // burst: it reaches the disk now, as one new file each.
    kernel::WritePendingProfiles();
    for (size_t i = 0; i < observers_.size(); ++i) observers_[i]->BeforeWait();
    TimeSource& time = Time();
    // On the real clock the one poll below both takes what is ready and
    // waits, so a wake-up costs a single call.
    if ((idle_ != nullptr || time.IsVirtual()) && DispatchReady()) return;
    if (idle_ != nullptr) {
        idle_->Wait(deadline_ms);
        return;
    }
    const uint64_t now = time.MonotonicMs();
    if (time.IsVirtual()) {
        if (deadline_ms) {
            if (*deadline_ms > now) time.Pass(*deadline_ms - now);
            return;
        }
        // Only a descriptor can still bring something; with none, nothing
        // ever will, and waiting would hang the caller for good.
        if (sources_.empty()) throw std::runtime_error("the message loop would wait forever on a virtual clock");
        PollAndDispatch(-1);
        return;
    }
    int timeout = -1;
    if (deadline_ms) timeout = *deadline_ms > now ? static_cast<int>(std::min<uint64_t>(*deadline_ms - now, 1 << 30)) : 0;
    PollAndDispatch(timeout);
}

// A source that fails cannot be trusted to have taken its input, so it
// leaves the loop rather than fail again at every turn.
void EventLoop::Dispatch(EventSource* source, short revents) {
    try {
        source->Dispatch(revents);
    } catch (const std::exception& failure) {
        Remove(source);
        ReportFailedInput(failure.what());
    }
}

bool EventLoop::PollAndDispatch(int timeout_ms) {
    // The outermost poll, where an idle program waits, reuses its buffers
    // from one wake-up to the next; a source whose dispatch polls again (a
    // dialog run from it) polls with buffers of its own. Should a dispatch
    // throw past here, later polls only allocate again.
    if (polling_) {
        PollSet nested;
        return PollAndDispatch(nested, timeout_ms);
    }
    polling_ = true;
    const bool dispatched = PollAndDispatch(reused_, timeout_ms);
    polling_ = false;
    return dispatched;
}

bool EventLoop::PollAndDispatch(PollSet& set, int timeout_ms) {
    // Sources may come and go while they dispatch: the round works on the
    // ones there were when it began.
    set.sources.assign(sources_.begin(), sources_.end());
    set.fds.clear();
    for (EventSource* source : set.sources) {
        if (source->HasPending()) timeout_ms = 0;
        set.fds.push_back(pollfd{source->Fd(), source->PollEvents(), 0});
    }
    const int ready = waits_.Poll(set.fds, timeout_ms, sources_changed_);
    if (ready < 0 && errno != EINTR) return false;
    bool dispatched = false;
    for (size_t i = 0; i < set.sources.size(); ++i) {
        // An earlier source's dispatch may have removed this one.
        if (!Registered(set.sources[i])) continue;
        const short revents = ready > 0 ? set.fds[i].revents : 0;
        if (revents != 0 || set.sources[i]->HasPending()) {
            Dispatch(set.sources[i], revents);
            dispatched = true;
        }
    }
    return dispatched;
}

EventLoop& Events() {
    static EventLoop loop;
    return loop;
}

}  // namespace win16::user
