// FreeType and fontconfig, loaded at their first use (as LoadLibrary and
// GetProcAddress would): the dynamic loader then maps and relocates them,
// and the five libraries under them, on the thread that loads fontconfig
// ahead (freetype_backend.h), beside the program's own start, instead of
// before main on the way to its first window. Add a function to a list
// below before calling it.
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

namespace win16::freetype {

#define WIN16_FREETYPE_FUNCTIONS(F)                                                                                    \
    F(FT_Activate_Size)                                                                                                \
    F(FT_Done_Face)                                                                                                    \
    F(FT_Done_FreeType) F(FT_Done_Size) F(FT_Get_Char_Index) F(FT_Get_Sfnt_Table) F(FT_Init_FreeType) F(FT_Load_Glyph) \
        F(FT_New_Face) F(FT_New_Size) F(FT_Outline_EmboldenXY) F(FT_Outline_Get_CBox) F(FT_Outline_Transform)          \
            F(FT_Render_Glyph) F(FT_Select_Charmap) F(FT_Set_Char_Size)

#define WIN16_FONTCONFIG_FUNCTIONS(F)                                                                            \
    F(FcConfigDestroy)                                                                                           \
    F(FcConfigGetConfigFiles)                                                                                    \
    F(FcConfigGetFontDirs) F(FcConfigGetFonts) F(FcConfigSubstitute) F(FcDefaultSubstitute) F(FcFontMatch)       \
        F(FcInitLoadConfigAndFonts) F(FcPatternAddBool) F(FcPatternAddInteger) F(FcPatternAddString)             \
            F(FcPatternCreate) F(FcPatternDestroy) F(FcPatternGetInteger) F(FcPatternGetString) F(FcStrListDone) \
                F(FcStrListNext)

struct TextLibraries {
#define WIN16_TEXT_POINTER(name) decltype(&::name) name;
    WIN16_FREETYPE_FUNCTIONS(WIN16_TEXT_POINTER)
    WIN16_FONTCONFIG_FUNCTIONS(WIN16_TEXT_POINTER)
#undef WIN16_TEXT_POINTER
};

// Loads both once, whichever thread asks first (the others wait for it);
// null where either is not installed or lacks a function.
const TextLibraries* LoadTextLibraries();
// The libraries once LoadTextLibraries answered them.
const TextLibraries& Text();

}  // namespace win16::freetype
