// Which role a window of USER's plays on the X desktop, and where its X
// window goes: what the presentation and its event handling share.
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

// Where a window's X window goes and what of its surface it shows: every
// window shows itself whole, its own frame and caption included.
struct HostPlacement {
    RECT logical{};  // Windows' screen coordinates
    POINT from{};    // the surface pixel at the X window's corner
};

inline HostPlacement PlacementOf(const user::Window& w, WindowRole) { return HostPlacement{w.rect, POINT{0, 0}}; }

inline SIZE DeviceSize(const RECT& logical, const ScreenMapping& m) {
    return SIZE{m.ToDevice(logical.right - logical.left), m.ToDevice(logical.bottom - logical.top)};
}

}  // namespace win16::x11
