// Text through fontconfig and FreeType. This header is all the rest of the
// platform sees of it: no FreeType type appears here.
#pragma once

#include <memory>

#include "gdi/font_rasterizer.h"

namespace win16::freetype {

// The faces fontconfig finds, rendered by FreeType; nullptr when it finds
// no font at all.
std::unique_ptr<gdi::FontRasterizer> CreateRasterizer();

// Starts loading fontconfig's configuration and FreeType on a thread of
// their own, for a program that will soon draw text: parsing the
// configuration takes milliseconds, which then pass while the program
// connects to its display and makes its first windows. The rasterizer
// made next takes what was loaded, and keeps fontconfig's answers in the
// user's cache: the next start draws with them without waiting for the load
// (match_cache.h says when they no longer hold).
void LoadAhead();

}  // namespace win16::freetype
