// Glyphs from the installed fonts: fontconfig picks the face for each
// kind of Windows font, FreeType renders it. Rendering is hinted and, by
// default, in one colour without grey edges: Windows 3.1 had no
// anti-aliasing, and at 10 to 16 pixels hinted one-bit glyphs are the
// crisper ones.
#include <algorithm>
#include <cmath>
#include <future>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/freetype/freetype_backend.h"
#include "backend/freetype/match_cache.h"
#include "backend/freetype/text_libraries.h"

namespace win16::gdi {
namespace {

using freetype::Text;

// The FreeType library and the fontconfig configuration, shared by every
// face made from them so that a face outlives the rasterizer that opened it.
// The configuration may still be loading on a thread of its own: it is
// waited for only when a face has to be looked up in it.
class Libraries {
public:
    explicit Libraries(std::future<FcConfig*> config) : config_loading_(std::move(config)) {
        if (Text().FT_Init_FreeType(&freetype_) != 0) freetype_ = nullptr;
    }
    ~Libraries() {
        if (FcConfig* config = Config()) Text().FcConfigDestroy(config);
        if (freetype_) Text().FT_Done_FreeType(freetype_);
    }
    Libraries(const Libraries&) = delete;
    Libraries& operator=(const Libraries&) = delete;

    bool Usable() {
        if (!freetype_ || !Config()) return false;
        FcFontSet* fonts = Text().FcConfigGetFonts(config_, FcSetSystem);
        return fonts && fonts->nfont > 0;
    }
    FT_Library FreeType() const { return freetype_; }
    FcConfig* Config() {
        if (config_loading_.valid()) config_ = config_loading_.get();
        return config_;
    }

private:
    FT_Library freetype_ = nullptr;
    std::future<FcConfig*> config_loading_;
    FcConfig* config_ = nullptr;
};

// Every file and directory fontconfig's answers came from.
std::vector<std::string> ReadByFontconfig(FcConfig* config) {
    std::vector<std::string> paths = freetype::UserFontPlaces();
    for (FcStrList* list : {Text().FcConfigGetConfigFiles(config), Text().FcConfigGetFontDirs(config)}) {
        if (!list) continue;
        while (const FcChar8* path = Text().FcStrListNext(list))
            paths.emplace_back(reinterpret_cast<const char*>(path));
        Text().FcStrListDone(list);
    }
    return paths;
}

using freetype::FontFile;

// Families to try, best first, for each kind of face; the generic name
// last lets fontconfig fill in from whatever is installed.
struct ClassFamilies {
    std::vector<const char*> families;
    bool japanese;
};

ClassFamilies FamiliesFor(FontClass c) {
    switch (c) {
    case FontClass::Gothic:
        return {{"IPAGothic", "IPAexGothic", "Noto Sans CJK JP", "VL Gothic", "TakaoGothic", "sans-serif"}, true};
    case FontClass::Mincho: return {{"IPAMincho", "IPAexMincho", "Noto Serif CJK JP", "serif"}, true};
    case FontClass::Sans: return {{"DejaVu Sans", "Liberation Sans", "sans-serif"}, false};
    case FontClass::Serif: return {{"DejaVu Serif", "Liberation Serif", "serif"}, false};
    case FontClass::Mono: return {{"DejaVu Sans Mono", "Liberation Mono", "monospace"}, false};
    }
    return {{"sans-serif"}, false};
}

class FcPatternHolder {
public:
    explicit FcPatternHolder(FcPattern* p) : p_(p) {}
    ~FcPatternHolder() {
        if (p_) Text().FcPatternDestroy(p_);
    }
    FcPatternHolder(const FcPatternHolder&) = delete;
    FcPatternHolder& operator=(const FcPatternHolder&) = delete;
    FcPattern* get() const { return p_; }

private:
    FcPattern* p_;
};

bool MatchFile(FcConfig* config, const FaceRequest& request, FontFile& out) {
    FcPatternHolder pattern(Text().FcPatternCreate());
    if (!pattern.get()) return false;
    const ClassFamilies wanted = FamiliesFor(request.font_class);
    for (const char* family : wanted.families)
        Text().FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (wanted.japanese) Text().FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    Text().FcPatternAddInteger(pattern.get(), FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    Text().FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    Text().FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    Text().FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    Text().FcDefaultSubstitute(pattern.get());
    FcResult result;
    FcPatternHolder match(Text().FcFontMatch(config, pattern.get(), &result));
    if (!match.get()) return false;
    FcChar8* file = nullptr;
    int index = 0;
    if (Text().FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return false;
    Text().FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    out.path = reinterpret_cast<const char*>(file);
    out.index = index;
    return true;
}

FaceDesign DesignOf(FT_Face face) {
    FaceDesign d;
    d.family = face->family_name ? face->family_name : "";
    d.units_per_em = face->units_per_EM;
    d.ascent = face->ascender;
    d.descent = -face->descender;
    const auto* os2 = static_cast<const TT_OS2*>(Text().FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(Text().FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    // Windows sizes a TrueType cell by the OS/2 table's Windows ascent and
    // descent, and gives as external leading what the horizontal header's
    // line gap adds beyond that cell.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        d.ascent = os2->usWinAscent;
        d.descent = os2->usWinDescent;
    }
    if (hhea) {
        const int hhea_cell = hhea->Ascender - hhea->Descender;
        d.line_gap = std::max(0, hhea->Line_Gap - ((d.ascent + d.descent) - hhea_cell));
    }
    d.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    d.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    return d;
}

class FtFace;

class FtScaledFace final : public ScaledFace {
public:
    FtScaledFace(std::shared_ptr<FtFace> face, FT_Size size, const ScaleRequest& r)
        : face_(std::move(face)), size_(size), request_(r) {}
    ~FtScaledFace() override;

    bool HasGlyph(char32_t c) override;
    GlyphBitmap Render(char32_t c) override;
    int Advance(char32_t c) override;

private:
    // Loads the glyph at this size, emboldened and slanted as asked; false
    // if FreeType fails.
    bool Load(char32_t c);
    // The glyph's outline box at this size as designed, before hinting.
    bool DesignBox(char32_t c, FT_BBox& box);
    FT_Int32 LoadFlags() const {
        return FT_LOAD_DEFAULT | (request_.antialias ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
    }
    FT_Pos EmboldenStrength() const;

    std::shared_ptr<FtFace> face_;
    FT_Size size_;
    ScaleRequest request_;
    // Each hinted load runs the glyph's program: a font's metrics ask the
    // advance of every letter, some twice, and its text asks them again.
    std::unordered_map<char32_t, int> advances_;
};

class FtFace final : public FontFace, public std::enable_shared_from_this<FtFace> {
public:
    FtFace(std::shared_ptr<Libraries> libs, FT_Face face)
        : libs_(std::move(libs)), face_(face), design_(DesignOf(face)) {}
    ~FtFace() override { Text().FT_Done_Face(face_); }
    FtFace(const FtFace&) = delete;
    FtFace& operator=(const FtFace&) = delete;

    const FaceDesign& Design() const override { return design_; }

    std::unique_ptr<ScaledFace> Scale(const ScaleRequest& r) override {
        FT_Size size = nullptr;
        if (Text().FT_New_Size(face_, &size) != 0) return nullptr;
        Text().FT_Activate_Size(size);
        const auto to26_6 = [](double ppem) { return static_cast<FT_F26Dot6>(std::lround(ppem * 64)); };
        if (Text().FT_Set_Char_Size(face_, to26_6(r.x_ppem), to26_6(r.y_ppem), 72, 72) != 0) {
            Text().FT_Done_Size(size);
            return nullptr;
        }
        return std::make_unique<FtScaledFace>(shared_from_this(), size, r);
    }

    FT_Face Face() const { return face_; }

private:
    std::shared_ptr<Libraries> libs_;
    FT_Face face_;
    FaceDesign design_;
};

FtScaledFace::~FtScaledFace() { Text().FT_Done_Size(size_); }

bool FtScaledFace::HasGlyph(char32_t c) { return Text().FT_Get_Char_Index(face_->Face(), c) != 0; }

FT_Pos FtScaledFace::EmboldenStrength() const {
    // About a twenty-fourth of an em, at least one pixel: the extra stroke
    // width of a synthesized bold.
    return std::max<FT_Pos>(64, static_cast<FT_Pos>(request_.y_ppem * 64 / 24));
}

bool FtScaledFace::Load(char32_t c) {
    FT_Face face = face_->Face();
    Text().FT_Activate_Size(size_);
    if (Text().FT_Load_Glyph(face, Text().FT_Get_Char_Index(face, c), LoadFlags()) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return true;
    if (request_.slant) {
        FT_Matrix shear{0x10000, 0x3333, 0, 0x10000};  // a fifth of the height across
        Text().FT_Outline_Transform(&slot->outline, &shear);
    }
    if (request_.embolden) {
        const FT_Pos strength = EmboldenStrength();
        Text().FT_Outline_EmboldenXY(&slot->outline, strength, 0);
        slot->advance.x += strength;
    }
    return true;
}

int FtScaledFace::Advance(char32_t c) {
    if (const auto known = advances_.find(c); known != advances_.end()) return known->second;
    if (!Load(c)) return 0;
    return advances_[c] = static_cast<int>((face_->Face()->glyph->advance.x + 32) >> 6);
}

bool IsTinyAndUneven(const GlyphBitmap& g) {
    return g.width > 0 && g.height > 0 && g.width <= 2 && g.height <= 2 && g.width != g.height;
}

// One-bit rendering can turn a round mark smaller than two pixels (a
// middle dot at 12 pixels) into a dash: such a mark, as high as it is wide
// in its design, is drawn as a square.
void KeepTinyMarkSquare(const FT_BBox& design, GlyphBitmap& g) {
    const FT_Pos w = design.xMax - design.xMin, h = design.yMax - design.yMin;
    if (w <= 0 || h <= 0 || w * 3 > h * 4 || h * 3 > w * 4) return;  // a short stroke stays one
    const int side = std::max(g.width, g.height);
    g.width = g.height = side;
    g.coverage.assign(static_cast<size_t>(side) * side, 255);
}

GlyphBitmap FtScaledFace::Render(char32_t c) {
    GlyphBitmap g;
    if (!Load(c)) return g;
    FT_GlyphSlot slot = face_->Face()->glyph;
    g.advance = advances_[c] = static_cast<int>((slot->advance.x + 32) >> 6);
    const bool mono_outline = slot->format == FT_GLYPH_FORMAT_OUTLINE && !request_.antialias;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        Text().FT_Render_Glyph(slot, request_.antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
        return g;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_MONO && bm.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.coverage.resize(static_cast<size_t>(g.width) * g.height);
    for (int y = 0; y < g.height; ++y) {
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < g.width; ++x) {
            const unsigned v = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255
                               : bm.num_grays > 1 ? row[x] * 255u / (bm.num_grays - 1)
                                                  : row[x];
            g.coverage[static_cast<size_t>(y) * g.width + x] = static_cast<uint8_t>(v);
        }
    }
    FT_BBox design{};
    if (mono_outline && IsTinyAndUneven(g) && DesignBox(c, design)) KeepTinyMarkSquare(design, g);
    return g;
}

bool FtScaledFace::DesignBox(char32_t c, FT_BBox& box) {
    FT_Face face = face_->Face();
    Text().FT_Activate_Size(size_);
    if (Text().FT_Load_Glyph(face, Text().FT_Get_Char_Index(face, c), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return false;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    Text().FT_Outline_Get_CBox(&face->glyph->outline, &box);
    return true;
}

class FtRasterizer final : public FontRasterizer {
public:
    // `cache_path` empty: fontconfig is asked every time.
    FtRasterizer(std::shared_ptr<Libraries> libs, freetype::MatchCache cache, std::string cache_path)
        : libs_(std::move(libs)), cache_(std::move(cache)), cache_path_(std::move(cache_path)) {}

    std::shared_ptr<FontFace> OpenFace(const FaceRequest& request) override {
        const int key = freetype::RequestKey(request);
        if (auto face = OpenCached(key)) return face;
        FontFile found;
        if (!libs_->Config() || !MatchFile(libs_->Config(), request, found)) return nullptr;
        matches_[key] = found;
        Remember(key, found);
        return OpenFile(found);
    }

private:
    // The face this request found before, in this run or the last one.
    std::shared_ptr<FontFace> OpenCached(int key) {
        if (auto known = matches_.find(key); known != matches_.end()) return OpenFile(known->second);
        const std::optional<FontFile> cached = cache_.Find(key);
        if (!cached) return nullptr;
        if (auto face = OpenFile(*cached)) {
            matches_[key] = *cached;
            return face;
        }
        cache_.Forget(key);  // gone since: fontconfig is asked again
        return nullptr;
    }

    // Written on a thread of its own: its checks of every file fontconfig
    // read are not for the text waiting to be drawn. An earlier write ends
    // first, so that the last one written holds every answer.
    void Remember(int key, const FontFile& file) {
        if (cache_path_.empty()) return;
        cache_.Record(key, file);
        if (saving_.valid()) saving_.wait();
        saving_ = std::async(std::launch::async, [cache = cache_, path = cache_path_,
                                                  watched = ReadByFontconfig(libs_->Config())] {
            cache.Save(path, watched);
        });
    }

    std::shared_ptr<FtFace> OpenFile(const FontFile& file) {
        if (auto it = faces_.find(file); it != faces_.end()) {
            if (auto live = it->second.lock()) return live;
        }
        FT_Face face = nullptr;
        if (Text().FT_New_Face(libs_->FreeType(), file.path.c_str(), file.index, &face) != 0) return nullptr;
        if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
            Text().FT_Done_Face(face);
            return nullptr;
        }
        // A Unicode character map, where the face has one.
        Text().FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        auto opened = std::make_shared<FtFace>(libs_, face);
        faces_[file] = opened;
        return opened;
    }

    std::shared_ptr<Libraries> libs_;
    freetype::MatchCache cache_;
    std::string cache_path_;
    std::map<int, FontFile> matches_;  // fontconfig's answer to each request
    std::map<FontFile, std::weak_ptr<FtFace>> faces_;
    std::future<void> saving_;
};

}  // namespace

}  // namespace win16::gdi

namespace win16::freetype {
namespace {

FcConfig* LoadConfig() {
    const TextLibraries* text = LoadTextLibraries();
    return text ? text->FcInitLoadConfigAndFonts() : nullptr;
}

std::future<FcConfig*>& LoadingAhead() {
    static std::future<FcConfig*> loading;
    return loading;
}

// Only a program that loads ahead keeps fontconfig's answers: one that is
// about to show windows, not a tool or a test that draws text in memory.
// Its thread reads them first, the configuration after.
struct KeptMatches {
    bool kept = false;
    std::string path;
    std::future<MatchCache> reading;
};

KeptMatches& Kept() {
    static KeptMatches kept;
    return kept;
}

}  // namespace

void LoadAhead() {
    if (LoadingAhead().valid()) return;
    KeptMatches& kept = Kept();
    kept = {true, MatchCachePath(), {}};
    std::promise<MatchCache> read;
    kept.reading = read.get_future();
    LoadingAhead() = std::async(std::launch::async, [path = kept.path, read = std::move(read)]() mutable {
        read.set_value(MatchCache::Load(path));
        return LoadConfig();
    });
}

std::unique_ptr<gdi::FontRasterizer> CreateRasterizer() {
    if (!LoadTextLibraries()) return nullptr;
    std::future<FcConfig*>& ahead = LoadingAhead();
    auto libs = std::make_shared<gdi::Libraries>(ahead.valid() ? std::move(ahead)
                                                               : std::async(std::launch::deferred, LoadConfig));
    KeptMatches& kept = Kept();
    MatchCache cache = !kept.kept              ? MatchCache()
                       : kept.reading.valid() ? kept.reading.get()
                                              : MatchCache::Load(kept.path);
    // Faces found last time, with nothing changed since, are there to draw.
    if (!libs->FreeType() || (cache.Empty() && !libs->Usable())) return nullptr;
    return std::make_unique<gdi::FtRasterizer>(std::move(libs), std::move(cache), kept.kept ? kept.path : "");
}

}  // namespace win16::freetype
