// How an icon title looks: its window's title centred in the icon title
// font, wrapped to at most three lines no wider than the icon spacing, in
// the desktop's colours.
#pragma once

#include <string_view>

#include "win16/gdi.h"
#include "win16/user.h"

namespace win16::user {

constexpr int kIconTitleMaxLines = 3;

// The size of the icon title window for `text` (code page 932).
SIZE IconTitleExtent(std::string_view text);

// WM_PAINT of an icon title window: its text, as laid out above.
void PaintIconTitle(HWND title);

}  // namespace win16::user
