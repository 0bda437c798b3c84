// Icons, cursors and bitmaps made from file bytes, for the loaders here,
// for USER (icon statics, the drag icon) and for the display backend
// (cursor shapes).
#pragma once

#include <cstdint>
#include <span>

#include "gdi/masked_image.h"
#include "gdi/objects.h"

namespace win16::gdi {

// The size every icon is shown at.
constexpr int kIconSize = 32;

// A new icon from the bytes of an .ICO file, scaled to 32 x 32 if the best
// image is another size; 0 when the bytes are no usable icon. It is freed
// with DestroyIcon.
HICON CreateIconFromIcoFile(std::span<const uint8_t> file);
// A new bitmap from a packed DIB (a BITMAP resource); 0 when unreadable.
// A two-colour black-and-white DIB makes a monochrome bitmap.
HBITMAP CreateBitmapFromPackedDib(std::span<const uint8_t> dib);

// The picture of an icon (or of a cursor that has one); nullptr otherwise.
const MaskedImage* IconImage(HICON icon);
// What a cursor looks like; nullptr for a handle that is no cursor.
const CursorObject* FindCursor(HCURSOR cursor);

// The stock pictures, drawn in code.
MaskedImage StockIconImage(int id);

}  // namespace win16::gdi
