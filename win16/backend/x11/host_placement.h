// Which role a window of USER's plays on the X desktop, and the device size
// of its X window: what the presentation and its event handling share. An
// X window shows its window whole, frame and caption included, at the
// window's own rectangle.
#pragma once

#include "backend/x11/window_hints.h"
#include "backend/x11/x11_connection.h"
#include "user/windows/context.h"
#include "user/frame/metrics.h"
#include "user/windows/window_ops.h"

namespace win16::x11 {

inline WindowRole RoleOf(const user::Window& w) {
    if (user::IsIconTitleWindow(w.handle)) return WindowRole::kIconTitle;
    if (w.Minimized()) return WindowRole::kIcon;
    const bool dialog = (w.window_class != nullptr && w.window_class->name == "#32770") || (w.ex_style & WS_EX_DLGMODALFRAME);
    // Without a caption there is nothing for the window manager to frame.
    if ((w.style & WS_POPUP) && (w.style & WS_CAPTION) != WS_CAPTION) return dialog ? WindowRole::kBareDialog : WindowRole::kPopup;
    if (dialog || w.owner != 0) return WindowRole::kDialog;
    return WindowRole::kNormal;
}

inline SIZE DeviceSize(const RECT& logical, const ScreenMapping& m) {
    return SIZE{m.ToDevice(logical.right - logical.left), m.ToDevice(logical.bottom - logical.top)};
}

}  // namespace win16::x11
