// Device contexts on a window's surface: what USER hands out from GetDC,
// GetWindowDC and BeginPaint.
#pragma once

#include "gdi/surface.h"
#include "win16/gdi.h"

namespace win16::gdi {

// A DC that draws on `surface`, logical (0, 0) at `origin` (surface
// pixels), clipped to `clip` (surface pixels) and to the surface. It
// starts with the default objects and attributes, like a fresh window DC.
// 0 when no handle is left.
HDC CreateSurfaceDC(Surface& surface, POINT origin, RECT clip);
// Ends a DC made by CreateSurfaceDC, releasing its selections; FALSE for
// any other handle.
BOOL ReleaseSurfaceDC(HDC hdc);

// Moves or reclips a live surface DC (an update region that grew, a
// window that moved inside its parent's surface).
BOOL SetSurfaceDCGeometry(HDC hdc, POINT origin, RECT clip);

// The surface a DC draws on: a window's surface, or the bitmap selected
// into a memory DC. nullptr for an unknown handle or a detached DC.
Surface* SurfaceOfDC(HDC hdc);
bool IsSurfaceDC(HDC hdc);

// The window a surface DC belongs to, as USER records it (WindowFromDC).
void SetDCWindow(HDC hdc, HWND hwnd);
HWND DCWindow(HDC hdc);

// Called when a surface goes away or changes size: its DCs stay valid
// handles but draw nothing until released.
void DetachSurfaceDCs(const Surface& surface);

}  // namespace win16::gdi
