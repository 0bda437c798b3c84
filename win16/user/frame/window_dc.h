// Window DCs and painting: GetDC, GetWindowDC, BeginPaint and their ends,
// and the default painting that DefWindowProc does.
#pragma once

#include "win16/gdi.h"
#include "win16/user.h"

namespace win16::user {

// Gives DefWindowProc its painting: WM_PAINT through BeginPaint and
// EndPaint (an icon title draws its title, an icon its class icon),
// WM_ERASEBKGND with the class brush, WM_ICONERASEBKGND with the desktop.
// Safe to call again.
void InstallPaintDefaults();

// Fills `rect` with a solid colour (a brush made and freed for it).
void FillSolid(HDC hdc, const RECT& rect, COLORREF color);

}  // namespace win16::user
