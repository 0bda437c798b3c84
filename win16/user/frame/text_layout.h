// Measuring wrapped text the way the system's own windows need it: as
// narrow as it can be without taking more lines than at the widest.
#pragma once

#include <string_view>

#include "win16/gdi.h"

namespace win16::user {

// The size DrawText lays `text` out in with `format` (DT_WORDBREAK) and the
// font selected into `hdc`, at the narrowest width up to `limit` that needs
// no more lines than `limit` does. DrawText's own measure keeps the whole
// width once text wraps; a box or a title fits its longest line instead.
SIZE FittedTextSize(HDC hdc, std::string_view text, UINT format, int limit);

// The same in the system font on the screen: the height of a line, and
// the size of code page 932 text as DrawText lays it out with `format`;
// with DT_WORDBREAK as narrow as it fits in the lines `wrap_width` takes.
int SystemLineHeight();
SIZE SystemTextSize(std::string_view text, UINT format, int wrap_width = 0);
inline int SystemTextWidth(std::string_view text, UINT format = DT_SINGLELINE) { return SystemTextSize(text, format).cx; }

}  // namespace win16::user
