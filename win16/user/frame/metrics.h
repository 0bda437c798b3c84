// Sizes of the screen and of window frames, and where a window's client
// area lies.
#pragma once

#include "win16/user.h"

namespace win16::user {

struct Window;

// A minimized window is an icon of this size, the icon drawn in its middle.
constexpr int kIconWindowSize = 36;
constexpr int kIconSpacing = 75;

int SystemMetric(int index);

// How far the frame, caption and menu bar reach into each side.
struct FrameInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
FrameInsets InsetsFor(DWORD style, DWORD ex_style, bool has_menu);

// The client area in the window's own coordinates (0, 0 is its top left
// corner); an icon is all client.
RECT ClientAreaInWindow(const Window& window);
// The client area's top left corner in the parent's client coordinates.
POINT ClientOrigin(const Window& window);
// The top left corner of the client area of the window's parent (the
// screen for a top-level window), in screen coordinates.
POINT ParentOriginOnScreen(const Window& window);
RECT WindowRectOnScreen(const Window& window);
// The size of the area a window lives in (its parent's client area or the
// screen).
POINT ContainerSize(const Window& window);

}  // namespace win16::user
