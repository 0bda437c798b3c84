// What the window functions share inside USER.
#pragma once

#include <string_view>

#include "user/windows/window.h"
#include "win16/user.h"

namespace win16::user {

// The top-level window that `hwnd` is, or lies in (0 for none).
HWND TopLevelOf(HWND hwnd);

// Moves, sizes, stacks, shows or hides a window as SetWindowPos does, with
// WM_WINDOWPOSCHANGING before and WM_WINDOWPOSCHANGED after. For an icon the
// position is the icon's and the size is kept.
bool ApplyWindowPos(const WINDOWPOS& request);

enum class Placement { kNormal, kMinimized, kMaximized };
// Minimizes, maximizes or restores a window (shown or not) through
// ApplyWindowPos with `swp_flags` added. Leaving the icon asks WM_QUERYOPEN
// first; false when the window refused.
bool ChangePlacement(HWND hwnd, Placement target, UINT swp_flags);

// Makes a top-level window the active one (raising it), with WM_ACTIVATE to
// the window that loses and the one that gains; 0 deactivates.
void Activate(HWND hwnd);
// Whether the window's caption is drawn active: it is the active window and
// the program has the host's keyboard.
bool CaptionActive(HWND hwnd);
// Called when the active window hides, minimizes or goes: activates the
// next visible, enabled, non-minimized top-level window (or none).
void ActivateNextAfter(HWND leaving);
// Whether `owner` owns the window, directly or through its owners.
bool IsOwnedBy(const Window* w, HWND owner);

// Raises a top-level window to the top, on USER's stack and the screen,
// yet never over a modal box or dialog that opened after it and waits for
// the user's answer: such a raise (a notice that pulls itself forward
// every second) stops beneath it.
void RaiseTopLevel(HWND hwnd);
// The topmost of such boxes and dialogs, beneath which a raise of the
// window stops; 0 for none.
HWND NewerModalAbove(HWND hwnd);

// Drops the focus when it lies in `hwnd` or its children.
void ReleaseFocusFrom(HWND hwnd);

// The icon title window follows its icon: shown when the icon appears (a
// top-level window visible and minimized), hidden when it goes, moved and
// retitled with it. Called after every change of a window's state.
void FollowIcon(HWND hwnd);
bool IsIconTitleWindow(HWND hwnd);
// The system class of the icon title windows.
void RegisterIconTitleClass();
constexpr const char* kIconTitleClass = "#32772";

// Keeps a window's title (what DefWindowProc does with WM_SETTEXT).
void StoreWindowText(HWND hwnd, std::string_view text);

// Marks all of a visible window's client area for painting.
void InvalidateAll(HWND hwnd, bool erase);

}  // namespace win16::user
