#include "user/modal_loop.h"

#include "user/context.h"
#include "user/message_loop.h"

namespace win16::user {

bool RunModalLoop(const std::function<bool()>& done, const std::function<bool(MSG&)>& pre_dispatch) {
    const MessageFilter all{};
    while (!done()) {
        std::optional<MSG> message = NextMessage(all, true);
        if (!message) {
            // The answer may come with the wait itself (a test answering a
            // box, the user clicking), so look at `done` after each one.
            WaitForWork(all);
            continue;
        }
        if (message->message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message->wParam));
            return false;
        }
        if (pre_dispatch && pre_dispatch(*message)) continue;
        TranslateMessage(&*message);
        DispatchMessage(&*message);
    }
    return true;
}

DisabledOwner::DisabledOwner(HWND owner) {
    if (IsLocalWindow(owner) && IsWindowEnabled(owner)) {
        owner_ = owner;
        EnableWindow(owner, FALSE);
    }
}

DisabledOwner::~DisabledOwner() {
    if (owner_ != 0 && IsLocalWindow(owner_)) EnableWindow(owner_, TRUE);
}

}  // namespace win16::user
