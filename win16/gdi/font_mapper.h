// Which installed face a LOGFONT gets, in the spirit of the Windows 3.1
// font mapper: a fixed pitch request outweighs the face name, the face
// name outweighs the family, and Japanese text needs a Japanese face.
#pragma once

#include "gdi/font_rasterizer.h"
#include "win16/gdi.h"

namespace win16::gdi {

FaceRequest MapLogFont(const LOGFONT& lf);

// Faces that set their half-width and full-width characters on a grid.
constexpr bool IsFixedPitchClass(FontClass c) { return c == FontClass::Gothic || c == FontClass::Mono; }

}  // namespace win16::gdi
