// Making bitmap objects from decoded pictures.
#pragma once

#include "gdi/dib.h"
#include "win16/gdi.h"

namespace win16::gdi {

// Bitmaps larger than this are refused, like the decoders' limits.
bool BitmapSizeAcceptable(int width, int height);

// A bitmap holding `image`; monochrome when asked (colours become the
// nearer of black and white). 0 when no handle is left.
HBITMAP BitmapFromImage(const DecodedImage& image, bool monochrome);

}  // namespace win16::gdi
