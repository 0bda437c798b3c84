#include "user/context.h"
#include "user/message_box.h"
#include "user/user_system.h"
#include "user/window_ops.h"

namespace win16::user {

void ScreenGone() {
    AnswerOpenBoxesByDefault();
    const std::vector<HWND> windows = Ctx().windows.TopLevel();
    for (HWND hwnd : windows) {
        const Window* w = FindWindowObject(hwnd);
        if (w != nullptr && w->owner == 0 && !IsIconTitleWindow(hwnd)) PostMessage(hwnd, WM_CLOSE, 0, 0);
    }
    PostQuitMessage(0);
}

}  // namespace win16::user
