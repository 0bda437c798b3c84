// A LOGFONT made real: a scaled face, its Windows metrics, and a cache of
// the glyphs drawn so far. Fonts asked for alike share one.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "gdi/font_rasterizer.h"
#include "win16/gdi.h"

namespace win16::gdi {

class RealizedFont {
public:
    // The shared realization of `lf` with the active rasterizer.
    static std::shared_ptr<RealizedFont> For(const LOGFONT& lf);

    RealizedFont(const LOGFONT& lf, FontRasterizer& rasterizer);
    RealizedFont(const RealizedFont&) = delete;
    RealizedFont& operator=(const RealizedFont&) = delete;

    const TEXTMETRIC& Metrics() const { return metrics_; }
    bool Underlined() const { return metrics_.tmUnderlined != 0; }
    bool StruckOut() const { return metrics_.tmStruckOut != 0; }
    // Drawn by the face, or by the Japanese Gothic when the face lacks it.
    const GlyphBitmap& Glyph(char32_t c);
    int Advance(char32_t c) { return Glyph(c).advance; }
    const std::string& Family() const { return family_; }

private:
    GlyphBitmap RenderUncached(char32_t c);
    ScaledFace* Fallback();
    int MeasureAverageWidth();
    void ComputeMetrics(const LOGFONT& lf, const FaceDesign& design, double y_ppem);

    FontRasterizer& rasterizer_;
    FaceRequest request_;
    ScaleRequest scale_;
    std::shared_ptr<FontFace> face_;
    std::unique_ptr<ScaledFace> primary_;
    std::shared_ptr<FontFace> fallback_face_;
    std::unique_ptr<ScaledFace> fallback_;
    bool fallback_tried_ = false;
    std::string family_;
    TEXTMETRIC metrics_{};

    std::array<std::optional<GlyphBitmap>, 128> ascii_;
    std::unordered_map<char32_t, GlyphBitmap> others_;
};

// The realization of the font selected into a DC (the system font for a
// bad handle).
RealizedFont& FontOf(HFONT font);

}  // namespace win16::gdi
