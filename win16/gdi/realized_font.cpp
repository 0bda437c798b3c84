#include "gdi/realized_font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "gdi/dc.h"
#include "gdi/font_mapper.h"

namespace win16::gdi {
namespace {

constexpr double kDefaultEm = 16;  // lfHeight 0: the system font's size
constexpr char32_t kHiraganaA = 0x3042;

int Round(double v) { return static_cast<int>(std::lround(v)); }

// What two LOGFONTs must share to draw alike: everything but the name,
// plus the face the name chose.
std::string CacheKey(const LOGFONT& lf, const FaceRequest& r) {
    LOGFONT k = lf;
    std::memset(k.lfFaceName, 0, sizeof k.lfFaceName);
    std::string key(reinterpret_cast<const char*>(&k), sizeof k);
    key.push_back(static_cast<char>(r.font_class));
    return key;
}

// Programs create a font, draw with it and delete it within one paint;
// realizing a face (opening it, measuring it, rendering its glyphs) costs
// far more than the drawing, so the last few realizations stay alive after
// their last font is deleted, most recently used first.
constexpr size_t kKeptRealizations = 8;

struct FontCache {
    std::map<std::string, std::weak_ptr<RealizedFont>> fonts;
    std::vector<std::shared_ptr<RealizedFont>> recent;
    unsigned generation = 0;

    void Touch(const std::shared_ptr<RealizedFont>& font) {
        auto it = std::find(recent.begin(), recent.end(), font);
        if (it == recent.end()) {
            if (recent.size() == kKeptRealizations) recent.pop_back();
            recent.insert(recent.begin(), font);
        } else {
            std::rotate(recent.begin(), it, it + 1);
        }
    }
};

FontCache& Cache() {
    static FontCache cache;
    return cache;
}

BYTE FamilyBits(FontClass c) {
    switch (c) {
    case FontClass::Gothic:
    case FontClass::Mono: return FF_MODERN;
    case FontClass::Sans: return FF_SWISS;
    case FontClass::Mincho:
    case FontClass::Serif: return FF_ROMAN;
    }
    return FF_DONTCARE;
}

bool IsJapaneseClass(FontClass c) { return c == FontClass::Gothic || c == FontClass::Mincho; }

// The stand-in for a face that cannot be opened or scaled.
std::shared_ptr<FontFace> BoxFace(const FaceRequest& request) {
    static std::unique_ptr<FontRasterizer> boxes = CreateBoxRasterizer();
    return boxes->OpenFace(request);
}

std::unique_ptr<ScaledFace> ScaleOrBox(std::shared_ptr<FontFace>& face, const ScaleRequest& scale) {
    if (auto scaled = face->Scale(scale)) return scaled;
    face = BoxFace(FaceRequest{});
    return face->Scale(scale);
}

}  // namespace

std::shared_ptr<RealizedFont> RealizedFont::For(const LOGFONT& lf) {
    FontCache& cache = Cache();
    FontRasterizer& rasterizer = ActiveRasterizer();
    if (cache.generation != RasterizerGeneration()) {
        cache.fonts.clear();
        cache.recent.clear();
        cache.generation = RasterizerGeneration();
    }
    const std::string key = CacheKey(lf, MapLogFont(lf));
    if (auto it = cache.fonts.find(key); it != cache.fonts.end()) {
        if (auto live = it->second.lock()) {
            cache.Touch(live);
            return live;
        }
    }
    auto font = std::make_shared<RealizedFont>(lf, rasterizer);
    cache.Touch(font);
    std::erase_if(cache.fonts, [](const auto& entry) { return entry.second.expired(); });
    cache.fonts[key] = font;
    return font;
}

RealizedFont::RealizedFont(const LOGFONT& lf, FontRasterizer& rasterizer)
    : rasterizer_(rasterizer), request_(MapLogFont(lf)) {
    face_ = rasterizer.OpenFace(request_);
    if (!face_) face_ = BoxFace(request_);
    const FaceDesign& d = face_->Design();
    family_ = d.family;
    const int cell_units = std::max(1, d.ascent + d.descent);
    double y_ppem = kDefaultEm;
    if (lf.lfHeight < 0) y_ppem = -static_cast<double>(lf.lfHeight);
    if (lf.lfHeight > 0) y_ppem = static_cast<double>(lf.lfHeight) * d.units_per_em / cell_units;
    y_ppem = std::clamp(y_ppem, 1.0, 1024.0);

    scale_.x_ppem = scale_.y_ppem = y_ppem;
    scale_.embolden = request_.bold && !d.bold;
    scale_.slant = request_.italic && !d.italic;
    scale_.antialias = lf.lfQuality == ANTIALIASED_QUALITY;
    primary_ = ScaleOrBox(face_, scale_);
    if (lf.lfWidth > 0) {
        // Stretch across until the average width is the one asked for.
        const int natural = MeasureAverageWidth();
        if (natural > 0) {
            scale_.x_ppem = std::clamp(y_ppem * lf.lfWidth / natural, 1.0, 1024.0);
            primary_ = ScaleOrBox(face_, scale_);
        }
    }
    ComputeMetrics(lf, d, y_ppem);
}

int RealizedFont::MeasureAverageWidth() {
    // The average over the letters, as Windows measures a font's width.
    int total = 0;
    for (char32_t c = 'a'; c <= 'z'; ++c) total += primary_->Advance(c) + primary_->Advance(c - 'a' + 'A');
    return Round(total / 52.0);
}

void RealizedFont::ComputeMetrics(const LOGFONT& lf, const FaceDesign& d, double y_ppem) {
    const double scale = y_ppem / d.units_per_em;
    const int cell = lf.lfHeight > 0 ? lf.lfHeight : std::max(1, Round((d.ascent + d.descent) * scale));
    TEXTMETRIC& m = metrics_;
    m.tmHeight = cell;
    m.tmAscent = std::min(cell, Round(d.ascent * scale));
    m.tmDescent = cell - m.tmAscent;
    m.tmInternalLeading = std::max(0, cell - Round(y_ppem));
    m.tmExternalLeading = std::max(0, Round(d.line_gap * scale));
    m.tmAveCharWidth = lf.lfWidth > 0 ? lf.lfWidth : MeasureAverageWidth();
    int widest = 0;
    for (char32_t c = 0x20; c < 0x7F; ++c) widest = std::max(widest, primary_->Advance(c));
    if (IsJapaneseClass(request_.font_class) || Fallback()) widest = std::max(widest, Advance(kHiraganaA));
    m.tmMaxCharWidth = widest;
    m.tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    m.tmItalic = lf.lfItalic ? 1 : 0;
    m.tmUnderlined = lf.lfUnderline ? 1 : 0;
    m.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    m.tmFirstChar = 0x20;
    m.tmLastChar = 0xFF;
    m.tmDefaultChar = '?';
    m.tmBreakChar = ' ';
    // The pitch bit is set for variable pitch, as Windows has it.
    m.tmPitchAndFamily = static_cast<BYTE>(FamilyBits(request_.font_class) | TMPF_TRUETYPE | TMPF_VECTOR |
                                           (IsFixedPitchClass(request_.font_class) ? 0 : TMPF_FIXED_PITCH));
    m.tmCharSet = IsJapaneseClass(request_.font_class) ? SHIFTJIS_CHARSET
                  : lf.lfCharSet == DEFAULT_CHARSET   ? ANSI_CHARSET
                                                      : lf.lfCharSet;
    m.tmOverhang = 0;
    m.tmDigitizedAspectX = m.tmDigitizedAspectY = 96;
}

ScaledFace* RealizedFont::Fallback() {
    if (fallback_tried_) return fallback_.get();
    fallback_tried_ = true;
    if (request_.font_class == FontClass::Gothic) return nullptr;
    FaceRequest gothic = request_;
    gothic.font_class = FontClass::Gothic;
    fallback_face_ = rasterizer_.OpenFace(gothic);
    if (fallback_face_) fallback_ = fallback_face_->Scale(scale_);
    return fallback_.get();
}

GlyphBitmap RealizedFont::RenderUncached(char32_t c) {
    if (primary_->HasGlyph(c)) return primary_->Render(c);
    ScaledFace* other = Fallback();
    if (other && other->HasGlyph(c)) return other->Render(c);
    return primary_->Render(c);
}

const GlyphBitmap& RealizedFont::Glyph(char32_t c) {
    if (c < ascii_.size()) {
        auto& slot = ascii_[c];
        if (!slot) slot = RenderUncached(c);
        return *slot;
    }
    auto it = others_.find(c);
    if (it == others_.end()) it = others_.emplace(c, RenderUncached(c)).first;
    return it->second;
}

RealizedFont& FontOf(HFONT font) {
    FontObject* f = Objects().Find<FontObject>(font);
    if (!f) f = Objects().Find<FontObject>(GetStockObject(SYSTEM_FONT));
    if (!f->realized || f->realized_generation != RasterizerGeneration()) {
        f->realized = RealizedFont::For(f->log);
        f->realized_generation = RasterizerGeneration();
    }
    return *f->realized;
}

}  // namespace win16::gdi
