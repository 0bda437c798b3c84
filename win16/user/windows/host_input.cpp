// What the host reports about its windows, decided as Windows decides it.
#include "user/input.h"
#include "user/windows/context.h"
#include "user/windows/mouse_router.h"

namespace win16::user {

void PointerButton(HWND top, POINT screen, MouseButton button, bool down, uint32_t time_ms, const PointerState& state) {
    Ctx().mouse.Button(top, screen, button, down, time_ms, state);
}

void PointerMoved(HWND top, POINT screen, const PointerState& state) { Ctx().mouse.Motion(top, screen, state); }

void ActivatedByHost(HWND hwnd) {
    if (!IsLocalWindow(hwnd) || hwnd == GetActiveWindow()) return;
    // A disabled window must not become active, so the request goes to BringModalForward instead.
    if (IsWindowEnabled(hwnd)) {
        SetActiveWindow(hwnd);
    } else {
        BringModalForward(hwnd);
    }
}

void PlacedByHost(HWND hwnd, POINT origin, std::optional<SIZE> size) {
    if (!IsLocalWindow(hwnd)) return;
    // The host decides only the position and, when given, the size; stacking order and activation
    // stay as they are.
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!size) flags |= SWP_NOSIZE;
    // Without a size the two zeros are ignored because of SWP_NOSIZE; without that flag they would
    // shrink the window.
    SetWindowPos(hwnd, 0, origin.x, origin.y, size ? size->cx : 0, size ? size->cy : 0, flags);
}

}  // namespace win16::user
