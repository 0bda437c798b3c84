#include "user/dialogs/message_box.h"
#include "user/headless/headless_presentation.h"
#include "user/input.h"
#include "user/windows/context.h"
#include "user/windows/window_ops.h"

namespace win16::user {

namespace {

// The windows stay as they are, on a screen of the same size that shows
// nothing: what runs from here on (a box a closing window asks) is
// answered as in a headless run.
void GoHeadless(UserContext& ctx) {
    const ScreenSize screen = ctx.presentation->Screen();
    ctx.gone_presentation = std::move(ctx.presentation);
    ctx.presentation = std::make_unique<HeadlessPresentation>(screen);
}

}  // namespace

void ScreenGone() {
    UserContext& ctx = Ctx();
    if (ctx.gone_presentation) return;
    GoHeadless(ctx);
    AnswerOpenBoxesByDefault();
    const std::vector<HWND> windows = ctx.windows.TopLevel();
    for (HWND hwnd : windows) {
        const Window* w = FindWindowObject(hwnd);
        if (w != nullptr && w->owner == 0 && !IsIconTitleWindow(hwnd)) PostMessage(hwnd, WM_CLOSE, 0, 0);
    }
    PostQuitMessage(0);
}

}  // namespace win16::user
