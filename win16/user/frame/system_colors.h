// The colours of the system's own drawing (desktop, captions, menus,
// buttons): the default scheme of Windows 3.1.
#pragma once

#include "win16/gdi.h"

namespace win16::user::colors {

// Fixed colours for the parts the system draws, as compile-time constants. A COLORREF keeps red in
// its low byte, so the dark blue RGB(0, 0, 128) is 0x00800000.
constexpr COLORREF kDesktop = RGB(192, 192, 192);
constexpr COLORREF kDesktopText = RGB(0, 0, 0);
constexpr COLORREF kWindow = RGB(255, 255, 255);
constexpr COLORREF kWindowText = RGB(0, 0, 0);
constexpr COLORREF kWindowFrame = RGB(0, 0, 0);
constexpr COLORREF kMenu = RGB(255, 255, 255);
constexpr COLORREF kMenuText = RGB(0, 0, 0);
constexpr COLORREF kActiveCaption = RGB(0, 0, 128);
constexpr COLORREF kCaptionText = RGB(255, 255, 255);
constexpr COLORREF kActiveBorder = RGB(192, 192, 192);
constexpr COLORREF kHighlight = RGB(0, 0, 128);
constexpr COLORREF kHighlightText = RGB(255, 255, 255);
constexpr COLORREF kGrayText = RGB(128, 128, 128);
// The face lies between its shadow (128) and its highlight (255), so that edges in those two greys
// stand out against it.
constexpr COLORREF kButtonFace = RGB(192, 192, 192);
constexpr COLORREF kButtonShadow = RGB(128, 128, 128);
constexpr COLORREF kButtonHighlight = RGB(255, 255, 255);
constexpr COLORREF kButtonText = RGB(0, 0, 0);

}  // namespace win16::user::colors
