// Text through fontconfig and FreeType. This header is all the rest of the
// platform sees of it: no FreeType type appears here.
#pragma once

#include <memory>

#include "gdi/font_rasterizer.h"

namespace win16::freetype {

// The faces fontconfig finds, rendered by FreeType; nullptr when it finds
// no font at all.
std::unique_ptr<gdi::FontRasterizer> CreateRasterizer();

}  // namespace win16::freetype
