/*
 * Winds the program down by answering open boxes, posting WM_CLOSE to unowned top-level windows
 * and then posting the quit message.
 */
#include "user/windows/context.h"
#include "user/dialogs/message_box.h"
#include "user/input.h"
#include "user/windows/window_ops.h"

namespace win16::user {

void ScreenGone() {
    AnswerOpenBoxesByDefault();
    // A copy, independent of later list changes.
    const std::vector<HWND> windows = Ctx().windows.TopLevel();
    for (HWND hwnd : windows) {
        const Window* w = FindWindowObject(hwnd);
        if (w != nullptr && w->owner == 0 && !IsIconTitleWindow(hwnd)) PostMessage(hwnd, WM_CLOSE, 0, 0);
    }
    PostQuitMessage(0);
}

}  // namespace win16::user
