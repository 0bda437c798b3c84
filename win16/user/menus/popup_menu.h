// Pop-up menus as windows of the menu class ("#32768"): TrackPopup shows
// one, holds the mouse and the keyboard in a tracking loop of its own until
// the user chooses or leaves, and gives back the command chosen.
#pragma once

#include <optional>

#include "win16/user.h"

namespace win16::user {

// How a menu was asked for: opened from the keyboard, its first item is lit
// so that Enter chooses it.
enum class MenuOpening { kByMouse, kByKeyboard };

// Pops `menu` up for `owner` at `screen_point` (above an icon, kept on
// the screen) and tracks it: the command chosen (enabled or not), or 0
// when the user left it, the owner went or WM_QUIT came.
UINT TrackPopup(HWND owner, HMENU menu, POINT screen_point, MenuOpening opening = MenuOpening::kByMouse);

// Where the open menu shows the item `command`, on the screen; none when
// no menu is open or it has no such item.
std::optional<RECT> OpenMenuItemRect(UINT command);

// The menu that tracks now, as a screen reader is shown it.
struct TrackedMenu {
    HWND owner = 0;
    HWND window = 0;
    HMENU menu = 0;
    int highlighted = -1;  // the lit item's position, -1 for none
};
std::optional<TrackedMenu> TrackedMenuNow();
// Chooses the item at `position` of the tracking menu, as a click on it
// would; false when it cannot be chosen.
bool ChooseTrackedMenuItem(int position);

LRESULT CALLBACK MenuWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace win16::user
