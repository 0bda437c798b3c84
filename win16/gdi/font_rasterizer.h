// The narrow interface between GDI's text and whatever turns outlines into
// pixels. The system one (fontconfig and FreeType) lives in
// backend/freetype; without any installed font a plain box face stands in,
// so text still has extents and visible marks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace win16::gdi {

// The kinds of face a Windows font name can stand for.
enum class FontClass : uint8_t { Gothic, Mincho, Sans, Serif, Mono };

struct FaceRequest {
    FontClass font_class = FontClass::Gothic;
    bool bold = false;
    bool italic = false;
};

// A face's design metrics in font units.
struct FaceDesign {
    std::string family;
    int units_per_em = 1000;
    int ascent = 880;    // above the baseline, for the cell
    int descent = 120;   // below it, positive
    int line_gap = 0;    // the designer's extra space between lines
    bool bold = false;   // the face itself is bold (no emboldening needed)
    bool italic = false;
};

// One glyph, ready to draw. Coverage is one byte per pixel, 0 (none) or
// 255 (full) when rendered without anti-aliasing.
struct GlyphBitmap {
    int advance = 0;  // pixels to the next pen position
    int left = 0;     // from the pen position to the first column
    int top = 0;      // from the baseline up to the first row
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
};

struct ScaleRequest {
    double x_ppem = 16;  // pixels per em across
    double y_ppem = 16;  // and down
    bool embolden = false;
    bool slant = false;
    bool antialias = false;
};

// A face at one size.
class ScaledFace {
public:
    virtual ~ScaledFace() = default;
    virtual bool HasGlyph(char32_t c) = 0;
    // The face's missing-glyph mark for characters it lacks.
    virtual GlyphBitmap Render(char32_t c) = 0;
    virtual int Advance(char32_t c) = 0;
};

class FontFace {
public:
    virtual ~FontFace() = default;
    virtual const FaceDesign& Design() const = 0;
    virtual std::unique_ptr<ScaledFace> Scale(const ScaleRequest& request) = 0;
};

class FontRasterizer {
public:
    virtual ~FontRasterizer() = default;
    // The installed face that best answers the request; nullptr if none.
    virtual std::shared_ptr<FontFace> OpenFace(const FaceRequest& request) = 0;
};

// The host's rasterizer (fontconfig and FreeType, from backend/freetype),
// which the program's start hands in; a maker that answers nullptr (no
// font installed at all) leaves the boxes.
using RasterizerMaker = std::unique_ptr<FontRasterizer> (*)();
void SetHostRasterizer(RasterizerMaker maker);
// Outlined boxes for every character but the blank ones.
std::unique_ptr<FontRasterizer> CreateBoxRasterizer();

// The one in use: the system one, or the box one when there is none.
FontRasterizer& ActiveRasterizer();
// Replaces it (nullptr: back to the default). Fonts realized before are
// realized again on their next use.
void SetFontRasterizer(std::unique_ptr<FontRasterizer> rasterizer);
// Counts replacements, so that realized fonts notice one.
unsigned RasterizerGeneration();

}  // namespace win16::gdi
