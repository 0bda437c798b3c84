// What the window manager, pagers and scripts are told about an X window:
// its class, title, process, type and state, set before it is mapped.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "backend/x11/x11_connection.h"

namespace win16::x11 {

// What a window is on the X desktop.
enum class WindowRole {
    kIcon,        // a minimized top-level window: a desktop object that no manager handles
    kIconTitle,   // the title beneath it, the same kind of window
    kDialog,      // owned or modal: transient for its owner, not resizable
    kBareDialog,  // a dialog without a caption, otherwise a dialog
    kNormal,      // any other top-level window
    kPopup,       // a window without caption that pops up (a drop-down list, a menu): the window manager leaves it alone
};

constexpr bool IsDialogRole(WindowRole role) {
    return role == WindowRole::kDialog || role == WindowRole::kBareDialog;
}
constexpr bool IsIconRole(WindowRole role) { return role == WindowRole::kIcon || role == WindowRole::kIconTitle; }
// The icon and its title are desktop objects, placed and sized by the
// program alone: a manager would float a window of its own at its minimum
// size, tile it, move it without its title or list it. Popups (menus
// among them) bypass the manager as everywhere in X.
constexpr bool OverridesRedirect(WindowRole role) {
    return IsIconRole(role) || role == WindowRole::kPopup;
}
// Dialogs and framed windows are the manager's only under one that speaks
// EWMH; elsewhere (twm) it would put a title bar of its own above the
// window's caption, so they bypass it too.
constexpr bool FollowsManagerKind(WindowRole role) { return !OverridesRedirect(role); }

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
    // Kept from the window manager altogether (override-redirect): icons,
    // menus, drop-down lists, and every window where the manager would
    // frame it.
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
// Whether the window manager may give the window the keyboard (WM_HINTS'
// input): a window that came up by itself says no until the user clicks it.
void SetAcceptsFocus(X11Connection& x, Window window, bool accepts);
// The size the window manager lets it have: fixed, or free from a minimum.
void SetSizeHints(X11Connection& x, Window window, const WindowHints& hints);

}  // namespace win16::x11
