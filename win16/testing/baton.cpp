#include "testing/baton.h"

namespace win16::testing {

void Baton::Pass(Side from) {
    std::unique_lock lock(mutex_);
    holder_ = Other(from);
    changed_.notify_all();
    changed_.wait(lock, [&] { return holder_ == from; });
}

void Baton::Release(Side from) {
    std::lock_guard lock(mutex_);
    holder_ = Other(from);
    changed_.notify_all();
}

void Baton::Await(Side side) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return holder_ == side; });
}

}  // namespace win16::testing
