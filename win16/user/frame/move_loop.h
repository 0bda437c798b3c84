// SC_MOVE: the window follows the pointer from the press that started it
// until the release, or, released where it was pressed, it was a click,
// which on an icon opens its system menu as in Windows 3.1; from the
// keyboard the arrows move it, Enter keeps and Esc undoes. The window is
// shown on its way and moved once, by SetWindowPos, so that it gets one
// WM_MOVE.
#pragma once

#include <functional>
#include <optional>

#include "win16/user.h"

namespace win16::user {

struct PressRecord;

// What the move and sizing loops share: the screen point of a mouse
// message, and whether the last press went to `hwnd` (or to its icon's
// title, which stands for the icon).
POINT ScreenPointOf(const MSG& message);
bool IsMouseMessage(UINT message);
bool PressOf(HWND hwnd, const PressRecord& press);
// How far an arrow key moves a window or an edge; none for another key.
std::optional<POINT> ArrowStep(WPARAM vk);
// A tracking loop's share of the input: each mouse message goes to `mouse`,
// each key press to `key`; true for what the loop keeps from the program.
bool TakeTrackingInput(const MSG& message, const std::function<void(const MSG&)>& mouse,
                       const std::function<void(WPARAM)>& key);

// `command` is SC_MOVE with HTCAPTION in its low bits when the mouse moves
// the window, without when the keyboard does.
void TrackMove(HWND hwnd, UINT command, POINT screen_point);

}  // namespace win16::user
