/*
 * Opens both shared libraries with dlopen and fills a table of function pointers from the lists in
 * the header. The table lives in one function-local static, so a failed load is kept as well and
 * no later call tries again. Text dereferences the result unchecked, so LoadTextLibraries must
 * have returned non-null first.
 */
#include "backend/freetype/text_libraries.h"

#include <dlfcn.h>

#include <optional>

namespace win16::freetype {
namespace {

std::optional<TextLibraries> Load() {
    // Never unloaded: faces and the configuration live until the program
    // ends. Bound lazily: of their functions and their libraries', few are
    // ever called.
    void* freetype = dlopen("libfreetype.so.6", RTLD_LAZY | RTLD_LOCAL);
    void* fontconfig = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (freetype == nullptr || fontconfig == nullptr) return std::nullopt;
    TextLibraries libs{};
    bool complete = true;
// For FT_New_Face this sets libs.FT_New_Face from dlsym(library, "FT_New_Face"), cast to the type
// its header declares; one missing name makes the whole load fail.
#define WIN16_TEXT_RESOLVE_IN(library, name)                                \
    libs.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
    complete = complete && libs.name != nullptr;
#define WIN16_FREETYPE_RESOLVE(name) WIN16_TEXT_RESOLVE_IN(freetype, name)
#define WIN16_FONTCONFIG_RESOLVE(name) WIN16_TEXT_RESOLVE_IN(fontconfig, name)
    WIN16_FREETYPE_FUNCTIONS(WIN16_FREETYPE_RESOLVE)
    WIN16_FONTCONFIG_FUNCTIONS(WIN16_FONTCONFIG_RESOLVE)
#undef WIN16_FONTCONFIG_RESOLVE
#undef WIN16_FREETYPE_RESOLVE
#undef WIN16_TEXT_RESOLVE_IN
    if (!complete) return std::nullopt;
    return libs;
}

const std::optional<TextLibraries>& Loaded() {
    static const std::optional<TextLibraries> libs = Load();
    return libs;
}

}  // namespace

const TextLibraries* LoadTextLibraries() { return Loaded() ? &*Loaded() : nullptr; }

const TextLibraries& Text() { return *Loaded(); }

}  // namespace win16::freetype
