/*
 * Follows a press on a caption box to its release and then decides whether the box acts. The press
 * comes from the mouse record: if the button is already up, the recorded release point is tested,
 * otherwise a modal loop under mouse capture runs until it comes up. Either way the window's own
 * hit test says whether the pointer was still over the box, and WM_SYSCOMMAND goes out last.
 */
#include "user/frame/caption_box.h"

#include "user/windows/context.h"
#include "user/dialogs/modal_loop.h"
#include "user/frame/move_loop.h"
#include "user/windows/window_ops.h"

namespace win16::user {
namespace {

bool IsRelease(UINT m) { return m == WM_LBUTTONUP || m == WM_NCLBUTTONUP; }

bool Over(HWND hwnd, LRESULT hit, POINT screen) {
    return SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) == hit;
}

}  // namespace

void TrackCaptionBox(HWND hwnd, LRESULT hit, WPARAM command) {
    const PressRecord press = Ctx().mouse.LastLeftPress();
    // Asked without a press to follow: the box is pressed and let go at once.
    bool released_over = true;
    if (PressOf(hwnd, press) && press.released) {
        released_over = Over(hwnd, hit, press.release_screen);
    } else if (PressOf(hwnd, press)) {
        bool released = false;
        SetCapture(hwnd);
        Screen().HoldPointer(hwnd);
        RunModalLoop([&] { return released || !IsWindow(hwnd); },
                     [&](MSG& message) {
                         if (!IsMouseMessage(message.message)) return false;
                         if (IsRelease(message.message)) {
                             POINT at;
                             GetCursorPos(&at);
                             released = true;
                             released_over = Over(hwnd, hit, at);
                         }
                         return true;
                     });
        Screen().ReleasePointer();
        if (GetCapture() == hwnd) ReleaseCapture();
        // A loop that ended without a release must not count, for released_over is still true from
        // its start value.
        released_over = released_over && released;
    }
    // The window may have gone during the loop or the hit test.
    if (released_over && IsWindow(hwnd)) SendMessage(hwnd, WM_SYSCOMMAND, command, 0);
}

}  // namespace win16::user
