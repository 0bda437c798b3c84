// The stand-in face for a system without fonts: every visible character is
// an outlined box, half an em wide, or a whole em for the wide characters
// of East Asian scripts. Text keeps its extents and stays visible.
#include <algorithm>
#include <cmath>

#include "gdi/font_rasterizer.h"

namespace win16::gdi {
namespace {

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6);
}

bool IsBlank(char32_t c) { return c <= 0x20 || c == 0x3000 || (c >= 0x7F && c <= 0xA0); }

class BoxScaledFace final : public ScaledFace {
public:
    explicit BoxScaledFace(const ScaleRequest& r) : request_(r) {}

    bool HasGlyph(char32_t) override { return true; }

    int Advance(char32_t c) override {
        const double em = IsWide(c) ? request_.x_ppem : request_.x_ppem / 2;
        return std::max(1, static_cast<int>(std::lround(em)));
    }

    GlyphBitmap Render(char32_t c) override {
        GlyphBitmap g;
        g.advance = Advance(c);
        if (IsBlank(c)) return g;
        g.left = 1;
        g.width = std::max(1, g.advance - 2);
        g.height = std::max(1, static_cast<int>(std::lround(request_.y_ppem * 0.7)));
        g.top = g.height;
        g.coverage.assign(static_cast<size_t>(g.width) * g.height, 0);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                if (y == 0 || x == 0 || y == g.height - 1 || x == g.width - 1) g.coverage[y * g.width + x] = 255;
        return g;
    }

private:
    ScaleRequest request_;
};

class BoxFace final : public FontFace {
public:
    BoxFace() { design_.family = "Box"; }
    const FaceDesign& Design() const override { return design_; }
    std::unique_ptr<ScaledFace> Scale(const ScaleRequest& r) override { return std::make_unique<BoxScaledFace>(r); }

private:
    FaceDesign design_;
};

class BoxRasterizer final : public FontRasterizer {
public:
    std::shared_ptr<FontFace> OpenFace(const FaceRequest&) override { return face_; }

private:
    std::shared_ptr<FontFace> face_ = std::make_shared<BoxFace>();
};

}  // namespace

std::unique_ptr<FontRasterizer> CreateBoxRasterizer() { return std::make_unique<BoxRasterizer>(); }

}  // namespace win16::gdi
