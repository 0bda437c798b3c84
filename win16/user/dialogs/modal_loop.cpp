#include "user/dialogs/modal_loop.h"

#include "user/windows/context.h"
#include "user/event_loop.h"
#include "user/message_loop.h"

namespace win16::user {

namespace {

// False for WM_QUIT, which is posted again for the loop outside.
bool Serve(MSG& message, const std::function<bool(MSG&)>& pre_dispatch) {
    if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));
        return false;
    }
    if (pre_dispatch && pre_dispatch(message)) return true;
    TranslateMessage(&message);
    DispatchMessage(&message);
    return true;
}

}  // namespace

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
        if (!Serve(*message, pre_dispatch)) return false;
    }
    return true;
}

bool DispatchWaiting() {
    Events().DispatchReady();
    const MessageFilter all{};
    while (std::optional<MSG> message = NextMessage(all, true)) {
        if (!Serve(*message, nullptr)) return false;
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
