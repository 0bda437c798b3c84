// What the window manager, pagers and scripts are told about an X window:
// its class, title, process, type and state, set before it is mapped.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "backend/x11/x11_connection.h"

namespace win16::x11 {

// What a window is on the X desktop.
enum class WindowRole {
    kIcon,        // a minimized top-level window: small, undecorated, on every desktop, not in the task bar
    kIconTitle,   // the title beneath it, the same kind of window
    kDialog,      // owned or modal: transient for its owner, not resizable
    kBareDialog,  // a dialog without a caption, otherwise a dialog
    kNormal,      // any other top-level window
    kPopup,       // a window without caption that pops up (a drop-down list): the window manager leaves it alone
    kMenu,        // the system's pop-up menu
};

constexpr bool IsDialogRole(WindowRole role) {
    return role == WindowRole::kDialog || role == WindowRole::kBareDialog;
}
constexpr bool IsIconRole(WindowRole role) { return role == WindowRole::kIcon || role == WindowRole::kIconTitle; }
constexpr bool OverridesRedirect(WindowRole role) { return role == WindowRole::kPopup || role == WindowRole::kMenu; }
// The icon, its title and dialogs are the manager's only under one that
// speaks EWMH; elsewhere they bypass it as popups and menus always do.
constexpr bool FollowsManagerKind(WindowRole role) { return IsIconRole(role) || IsDialogRole(role); }

// What the window manager may do to a window it manages. Every window
// draws its own caption and frame and minimizes and maximizes itself as
// USER's windows do, so the manager decorates none and never iconifies or
// maximizes one: a window the manager iconified would be lost to the user.
struct ManagerFunctions {
    bool move = false;
    bool resize = false;
    bool close = false;
};

struct WindowHints {
    WindowRole role = WindowRole::kNormal;
    // Kept from the window manager altogether (override-redirect): menus,
    // drop-down lists, and icons and dialogs where the manager would frame
    // them.
    bool unmanaged = false;
    ManagerFunctions functions;
    std::string title;       // UTF-8
    std::string res_name;    // WM_CLASS instance: the module's name
    std::string res_class;   // WM_CLASS class: the window class's name, UTF-8
    Window transient_for = None;
    bool modal = false;
    bool resizable = false;
    bool topmost = false;
    bool takes_focus = true;
    POINT position{};  // root coordinates
    SIZE size{};       // device pixels
};

// Sets every property of `hints` on an unmapped window.
void ApplyHints(X11Connection& x, Window window, const WindowHints& hints);
// WM_NAME, _NET_WM_NAME and the icon names.
void SetTitle(X11Connection& x, Window window, const std::string& utf8);
// Keeps a mapped window above the others, or no longer.
void SetAbove(X11Connection& x, Window window, bool above);
// When the user last acted on the program (an X time), for a manager that
// keeps windows from taking the keyboard: 0 says the window came up by
// itself and is not to take it.
void SetUserTime(X11Connection& x, Window window, unsigned long time);
// The size the window manager lets it have: fixed, or free from a minimum.
void SetSizeHints(X11Connection& x, Window window, const WindowHints& hints);

}  // namespace win16::x11
