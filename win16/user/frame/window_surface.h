// The pixels of windows. Each top-level window (an icon and an icon title
// included) owns a surface the size of its window rectangle; a child window
// draws into its top-level window's surface, inside its own rectangle there,
// as Windows 3.1 children drew into their parent's screen area.
#pragma once

#include <optional>

#include "gdi/surface.h"
#include "win16/user.h"

namespace win16::user {

// Where a window's pixels lie in the surface it draws on.
struct SurfacePlace {
    gdi::Surface* surface = nullptr;
    HWND top_level = 0;     // the window that owns the surface
    POINT window_origin{};  // the window's top left corner, surface pixels
    POINT client_origin{};  // its client area's top left corner
    RECT window_clip{};     // what of the whole window can be drawn: itself within its parents' client areas
    RECT client_clip{};     // the same for the client area
};

// The surface of a top-level window, made on first use and kept at the
// window's size (pixels inside the new size stay). nullptr for a child or
// an unknown window.
gdi::Surface* WindowSurface(HWND top_level);

// Where `hwnd` draws; none for an unknown window.
std::optional<SurfacePlace> LocateInSurface(HWND hwnd);

// Hands the presentation the top-level window's new pixels, if it has
// any, and forgets their damage.
void PresentSurfaceOf(HWND top_level);

}  // namespace win16::user
