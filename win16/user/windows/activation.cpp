// The active window, the focus, and enabled windows.
#include "user/windows/context.h"
#include "user/input.h"
#include "user/windows/window_look.h"
#include "user/windows/window_ops.h"

namespace win16::user {
namespace {

bool IsInside(HWND hwnd, HWND ancestor) {
    const Window* w = FindWindowObject(hwnd);
    while (w != nullptr) {
        if (w->handle == ancestor) return true;
        if (!w->IsChild()) return false;
        w = FindWindowObject(w->parent);
    }
    return false;
}

// A window that a modal box or dialog has disabled hands the activation on
// to it (its last active pop-up), as a click on it does; so does one beneath
// a box that opened after it and waits for its answer, which keeps the
// keyboard as a box does (a click still reaches what it lands on).
HWND ActivationTaker(HWND hwnd) {
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr || w->IsChild()) return hwnd;
    if (!w->Enabled()) return GetLastActivePopup(hwnd);
    const HWND newer = NewerModalAbove(hwnd);
    return newer != 0 ? newer : hwnd;
}

}  // namespace

bool IsOwnedBy(const Window* w, HWND owner) {
    while (w != nullptr && w->owner != 0) {
        if (w->owner == owner) return true;
        w = FindWindowObject(w->owner);
    }
    return false;
}

// The state changes before the messages go out, so that a window that
// activates another from its WM_ACTIVATE (handing activation on to a
// window it owns) is not overridden afterwards.
void Activate(HWND hwnd) {
    ActivationState& state = Ctx().activation;
    const HWND old = state.active;
    // An icon title stands for its icon and is never active itself.
    if (hwnd != 0 && (FindWindowObject(hwnd) == nullptr || IsIconTitleWindow(hwnd))) return;
    hwnd = ActivationTaker(hwnd);
    if (hwnd == old) {
        if (hwnd != 0) RaiseTopLevel(hwnd);
        return;
    }
    state.active = hwnd;
    if (old != 0 && IsLocalWindow(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(hwnd, IsIconic(old)));
    }
    if (hwnd == 0 || state.active != hwnd || !IsLocalWindow(hwnd)) return;
    // An active icon has no focus: its keys come to it as WM_SYSKEYDOWN.
    if (IsIconic(hwnd) && state.focus != 0 && TopLevelOf(state.focus) != hwnd) SetFocus(0);
    RaiseTopLevel(hwnd);
    SendMessage(hwnd, WM_NCACTIVATE, state.keyboard ? TRUE : FALSE, 0);
    SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(old, IsIconic(hwnd)));
}

void KeyboardHeld(bool held) {
    ActivationState& state = Ctx().activation;
    if (state.keyboard == held) return;
    state.keyboard = held;
    if (state.active != 0 && IsLocalWindow(state.active)) SendMessage(state.active, WM_NCACTIVATE, held ? TRUE : FALSE, 0);
}

bool CaptionActive(HWND hwnd) {
    const ActivationState& state = Ctx().activation;
    return hwnd == state.active && state.keyboard;
}

void ActivateNextAfter(HWND leaving) {
    HWND next = 0;
    HWND next_icon = 0;
    for (HWND candidate : Ctx().windows.TopLevel()) {
        const Window* w = FindWindowObject(candidate);
        if (candidate == leaving || w == nullptr || !w->Visible() || !w->Enabled() || w->destroying ||
            IsIconTitleWindow(candidate))
            continue;
        if (!w->Minimized()) {
            next = candidate;
            break;
        }
        if (next_icon == 0) next_icon = candidate;
    }
    Activate(next != 0 ? next : next_icon);
}

void ReleaseFocusFrom(HWND hwnd) {
    ActivationState& state = Ctx().activation;
    const HWND focus = state.focus;
    if (focus == 0 || !IsInside(focus, hwnd)) return;
    state.focus = 0;
    SendMessage(focus, WM_KILLFOCUS, 0, 0);
}

}  // namespace win16::user

using namespace win16::user;

HWND GetActiveWindow(void) { return Ctx().activation.active; }

HWND GetLastActivePopup(HWND hwnd) {
    if (FindWindowObject(hwnd) == nullptr) return 0;
    for (HWND candidate : Ctx().windows.TopLevel()) {
        const Window* w = FindWindowObject(candidate);
        if (w != nullptr && w->Visible() && w->Enabled() && !w->destroying && IsOwnedBy(w, hwnd)) return candidate;
    }
    return hwnd;
}

HWND SetActiveWindow(HWND hwnd) {
    const HWND old = Ctx().activation.active;
    const HWND top = TopLevelOf(hwnd);
    if (top == 0 || top == Ctx().desktop) return 0;
    Activate(top);
    return old;
}

HWND GetFocus(void) { return Ctx().activation.focus; }

HWND SetFocus(HWND hwnd) {
    ActivationState& state = Ctx().activation;
    const HWND before = state.focus;
    if (hwnd == 0) {
        state.focus = 0;
        if (before != 0) SendMessage(before, WM_KILLFOCUS, 0, 0);
        return before;
    }
    if (!IsLocalWindow(hwnd) || !IsWindowEnabled(hwnd) || hwnd == Ctx().desktop) return 0;
    if (hwnd == before) return before;
    const HWND top = TopLevelOf(hwnd);
    if (state.active != top) Activate(top);
    // Activation may have moved the focus already.
    const HWND old = state.focus;
    if (old == hwnd) return before;
    state.focus = hwnd;
    if (old != 0 && IsLocalWindow(old)) SendMessage(old, WM_KILLFOCUS, hwnd, 0);
    if (state.focus == hwnd && IsLocalWindow(hwnd)) SendMessage(hwnd, WM_SETFOCUS, old, 0);
    return before;
}

// Returns whether the window was disabled before.
BOOL EnableWindow(HWND hwnd, BOOL fEnable) {
    Window* w = FindWindowObject(hwnd);
    if (w == nullptr) return FALSE;
    const bool was_disabled = !w->Enabled();
    if (fEnable && was_disabled) {
        w->style &= ~WS_DISABLED;
    } else if (!fEnable && !was_disabled) {
        w->style |= WS_DISABLED;
        ReleaseFocusFrom(hwnd);
    } else {
        return was_disabled;
    }
    Screen().WindowChanged(hwnd, WindowChange::kEnabled, LookOf(hwnd));
    SendMessage(hwnd, WM_ENABLE, fEnable ? TRUE : FALSE, 0);
    return was_disabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    const Window* w = FindWindowObject(hwnd);
    return w != nullptr && w->Enabled();
}
