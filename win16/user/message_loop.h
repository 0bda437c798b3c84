// Retrieving messages: what GetMessage and PeekMessage share with the
// modal loops.
#pragma once

#include <optional>

#include "user/windows/message_queue.h"
#include "win16/user.h"

namespace win16::user {

// The next message, in the order Windows 3.1 gave them: posted messages
// (oldest first), then WM_QUIT, then WM_PAINT for a window that needs it,
// then WM_TIMER for a due timer. Sent messages never queue.
std::optional<MSG> NextMessage(const MessageFilter& filter, bool remove);

// Waits once for something that `filter` would let through: a timer's time,
// input from an event source, or the test runner's word. May return with
// nothing new; the caller looks again.
void WaitForWork(const MessageFilter& filter);

}  // namespace win16::user
