// The nested loops of modal boxes, dialogs and menus.
#pragma once

#include <functional>

#include "win16/user.h"

namespace win16::user {

// Dispatches every window's messages, timers included, until `done` says
// so. `pre_dispatch` may take a message first (a dialog's IsDialogMessage)
// by returning true. False when WM_QUIT ended the loop; the quit is posted
// again for the loop outside, as Windows does.
bool RunModalLoop(const std::function<bool()>& done, const std::function<bool(MSG&)>& pre_dispatch = nullptr);

// Dispatches every message waiting now, input read first, and returns
// without waiting for more: a long piece of work done in steps calls it
// between them. False when WM_QUIT was among them, posted again as above.
bool DispatchWaiting();

// Disables a window for as long as a modal box or dialog it owns is open,
// and enables it again after, unless it was disabled before.
class DisabledOwner {
public:
    explicit DisabledOwner(HWND owner);
    ~DisabledOwner();
    DisabledOwner(const DisabledOwner&) = delete;
    DisabledOwner& operator=(const DisabledOwner&) = delete;

private:
    HWND owner_ = 0;
};

}  // namespace win16::user
