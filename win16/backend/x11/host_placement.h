// Which role a window of USER's plays on the X desktop, and the device size
// of its X window: what the presentation and its event handling share. An
// X window shows its window whole, frame and caption included, at the
// window's own rectangle.
#pragma once

#include "backend/x11/window_hints.h"
#include "backend/x11/x11_connection.h"
#include "user/presentation.h"

namespace win16::x11 {

inline WindowRole RoleOf(const user::WindowLook& look) {
    if (look.kind == user::WindowKind::kIconTitle) return WindowRole::kIconTitle;
    if (look.kind == user::WindowKind::kIcon) return WindowRole::kIcon;
    const bool dialog = look.kind == user::WindowKind::kDialog;
    // Without a caption there is nothing for the window manager to frame.
    if (look.popup && !look.frame.caption) return dialog ? WindowRole::kBareDialog : WindowRole::kPopup;
    if (dialog || look.owner != 0) return WindowRole::kDialog;
    return WindowRole::kNormal;
}

inline SIZE DeviceSize(const RECT& logical, const ScreenMapping& m) {
    return SIZE{m.ToDevice(logical.right - logical.left), m.ToDevice(logical.bottom - logical.top)};
}

}  // namespace win16::x11
