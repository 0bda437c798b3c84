#include "gdi/font_mapper.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "kernel/cp932.h"

namespace win16::gdi {
namespace {

std::string AsciiLower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

struct NamedFace {
    std::string_view name;  // UTF-8, ASCII letters in lower case
    FontClass font_class;
};

constexpr NamedFace kNamedFaces[] = {
    {"system", FontClass::Gothic},          {"terminal", FontClass::Gothic},
    {"fixedsys", FontClass::Gothic},        {"helv", FontClass::Sans},
    {"helvetica", FontClass::Sans},         {"ms sans serif", FontClass::Sans},
    {"arial", FontClass::Sans},             {"small fonts", FontClass::Sans},
    {"modern", FontClass::Sans},            {"tms rmn", FontClass::Serif},
    {"times new roman", FontClass::Serif},  {"times", FontClass::Serif},
    {"ms serif", FontClass::Serif},         {"roman", FontClass::Serif},
    {"script", FontClass::Serif},           {"courier", FontClass::Mono},
    {"courier new", FontClass::Mono},
};

std::optional<FontClass> ClassOfName(std::string_view face_cp932) {
    if (face_cp932.empty()) return std::nullopt;
    const std::string name = AsciiLower(cp932::ToUtf8(face_cp932));
    for (const NamedFace& f : kNamedFaces)
        if (name == f.name) return f.font_class;
    // Japanese faces are known by their generic names.
    if (name.find("\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF") != std::string::npos ||  // ゴシック
        name.find("gothic") != std::string::npos)
        return FontClass::Gothic;
    if (name.find("\xE6\x98\x8E\xE6\x9C\x9D") != std::string::npos ||  // 明朝
        name.find("mincho") != std::string::npos)
        return FontClass::Mincho;
    return std::nullopt;
}

FontClass ClassOfFamily(BYTE pitch_and_family, BYTE charset) {
    switch (pitch_and_family & 0xF0) {
    case FF_ROMAN: return FontClass::Serif;
    case FF_MODERN: return FontClass::Mono;
    case FF_SWISS:
    case FF_SCRIPT:
    case FF_DECORATIVE: return FontClass::Sans;
    default: return charset == ANSI_CHARSET ? FontClass::Sans : FontClass::Gothic;
    }
}

}  // namespace

FaceRequest MapLogFont(const LOGFONT& lf) {
    const std::string_view face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    FontClass c = ClassOfName(face).value_or(ClassOfFamily(lf.lfPitchAndFamily, lf.lfCharSet));
    if ((lf.lfPitchAndFamily & 0x03) == FIXED_PITCH && !IsFixedPitchClass(c)) c = FontClass::Mono;
    if (lf.lfCharSet == SHIFTJIS_CHARSET) {
        if (c == FontClass::Serif) c = FontClass::Mincho;
        else if (c != FontClass::Mincho) c = FontClass::Gothic;
    }
    FaceRequest r;
    r.font_class = c;
    r.bold = lf.lfWeight >= FW_SEMIBOLD;
    r.italic = lf.lfItalic != 0;
    return r;
}

}  // namespace win16::gdi
