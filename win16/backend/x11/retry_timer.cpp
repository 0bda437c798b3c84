#include "backend/x11/retry_timer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

namespace win16::x11 {

RetryTimer::RetryTimer(std::function<void()> due)
    : fd_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)), due_(std::move(due)) {}

RetryTimer::~RetryTimer() {
    if (armed_) user::Events().Remove(this);
}

void RetryTimer::Arm(std::chrono::milliseconds delay) {
    if (!fd_.Valid()) return;
    const auto ms = delay.count() > 0 ? delay.count() : 1;
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(ms / 1000);
    when.it_value.tv_nsec = static_cast<long>(ms % 1000) * 1000000;
    timerfd_settime(fd_.Get(), 0, &when, nullptr);
    if (!armed_) user::Events().Add(this);
    armed_ = true;
}

void RetryTimer::Dispatch(short) {
    uint64_t expirations = 0;
    if (read(fd_.Get(), &expirations, sizeof expirations) != sizeof expirations) return;
    user::Events().Remove(this);
    armed_ = false;
    due_();
}

}  // namespace win16::x11
