#include "user/windows/context.h"

#include <vector>

#include "kernel/task_block.h"
#include "user/controls/control_classes.h"
#include "user/windows/window_ops.h"
#include "user/frame/window_surface.h"
#include "user/headless/headless_presentation.h"

namespace win16::user {
namespace {

constexpr const char* kDesktopClass = "#32769";

std::unique_ptr<UserContext>& Current() {
    static std::unique_ptr<UserContext> context;
    return context;
}

LRESULT DesktopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProc(hwnd, msg, wParam, lParam); }

// The desktop is a window of its own, the size of the screen, that no
// program can move, show, hide or destroy.
void MakeDesktop(UserContext& ctx) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DesktopProc;
    wc.lpszClassName = kDesktopClass;
    const ATOM atom = ctx.classes.Register(wc, /*system=*/true);
    auto desktop = std::make_unique<Window>();
    desktop->window_class = ctx.classes.ByAtom(atom);
    desktop->proc = DesktopProc;
    desktop->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    const ScreenSize screen = ctx.presentation->Screen();
    desktop->rect = desktop->normal_rect = RECT{0, 0, screen.cx, screen.cy};
    ctx.desktop = ctx.windows.Add(std::move(desktop), /*stacked=*/false);
}

// What was drawn through a DC still held shows before the task blocks.
void PresentEveryWindow() {
    for (HWND top : std::vector<HWND>(Current()->windows.TopLevel())) PresentSurfaceOf(top);
}

}  // namespace

UserContext::UserContext(std::unique_ptr<Presentation> backend) : presentation(std::move(backend)) {
    activation.keyboard = presentation->KeyboardAtStart();
}

void StartUser(UserConfig config) {
    std::unique_ptr<Presentation> presentation = std::move(config.presentation);
    if (!presentation) presentation = std::make_unique<HeadlessPresentation>();
    Current() = std::make_unique<UserContext>(std::move(presentation));
    MakeDesktop(*Current());
    RegisterIconTitleClass();
    RegisterControlClasses();
    kernel::SetBeforeBlockingHook(PresentEveryWindow);
}

void StopUser() {
    kernel::SetBeforeBlockingHook(nullptr);
    Current().reset();
}

UserContext& Ctx() {
    if (!Current()) StartUser();
    return *Current();
}

}  // namespace win16::user
