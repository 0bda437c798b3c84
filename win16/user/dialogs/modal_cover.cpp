// Raises that leave the user's latest question on top: a modal box or
// dialog that opened after a window stays above it when it is raised.
#include <vector>

#include "user/windows/context.h"
#include "user/dialogs/dialog_state.h"
#include "user/windows/window_look.h"
#include "user/windows/window_ops.h"

namespace win16::user {
namespace {

// Topmost first, as the stack holds them.
std::vector<HWND> NewerModals(const Window& raised) {
    std::vector<HWND> newer;
    for (HWND top : Ctx().windows.TopLevel()) {
        const Window* w = FindWindowObject(top);
        const DialogState* dialog = FindDialog(top);
        if (w == nullptr || dialog == nullptr || !dialog->awaiting_answer || !w->Visible()) continue;
        if (w->serial > raised.serial && !IsOwnedBy(w, raised.handle) && w->Topmost() == raised.Topmost())
            newer.push_back(top);
    }
    return newer;
}

}  // namespace

HWND NewerModalAbove(HWND hwnd) {
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr || w->IsChild()) return 0;
    const std::vector<HWND> newer = NewerModals(*w);
    return newer.empty() ? 0 : newer.front();
}

void RaiseTopLevel(HWND hwnd) {
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr) return;
    const std::vector<HWND> newer = NewerModals(*w);
    Ctx().windows.Restack(hwnd, newer.empty() ? HWND_TOP : newer.back());
    Screen().WindowRaised(hwnd, LookOf(hwnd));
    // The screen raised it over them too: they go back on top, lowest first.
    for (auto it = newer.rbegin(); it != newer.rend(); ++it) Screen().WindowRaised(*it, LookOf(*it));
}

}  // namespace win16::user
