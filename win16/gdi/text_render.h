// Drawing one line of text through a DC: the common part of TextOut,
// ExtTextOut and DrawText.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "gdi/dc.h"
#include "gdi/realized_font.h"

namespace win16::gdi {

struct TextLine {
    std::vector<char32_t> chars;
    std::vector<int> advances;
    int width = 0;
};

// Decodes `text` and measures it in `font`. `dx`, when given, holds one
// advance per byte (a double-byte character moves by the sum of its two).
TextLine LayOutLine(RealizedFont& font, std::string_view text, const int* dx = nullptr);

struct TextPlacement {
    int x = 0;        // left edge of the text, surface pixels
    int top = 0;      // top of the character cells, surface pixels
    std::optional<RECT> clip;     // further clipping, surface pixels
    bool opaque_cell = false;     // fill the cells with the background colour
    int underline_index = -1;     // one character underlined (a '&' prefix)
};

// Draws the line; `colour` and `background` are surface pixels.
void RenderLine(const DrawTarget& t, RealizedFont& font, const TextLine& line, const TextPlacement& at,
                uint32_t colour, uint32_t background);

}  // namespace win16::gdi
