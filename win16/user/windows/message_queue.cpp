/*
 * Adds posted messages up to a fixed limit, and drops those of one window while keeping the others
 * in order.
 */
#include "user/windows/message_queue.h"

namespace win16::user {

bool MessageQueue::Post(const MSG& message) {
    if (posted_.size() >= kCapacity) return false;
    posted_.push_back(message);
    return true;
}

void MessageQueue::Purge(HWND hwnd) {
    std::erase_if(posted_, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
}

}  // namespace win16::user
