// The ICCCM spelling of a title (WM_NAME, WM_ICON_NAME): STRING where
// Latin-1 spells it, compound text otherwise, byte for byte as Xlib's
// XStdICCTextStyle conversion writes it in a UTF-8 locale. Asking Xlib
// itself opens its locale database, a quarter of a start's work.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win16::x11 {

struct IcccmText {
    enum class Type { kString, kCompoundText };
    Type type = Type::kString;
    std::string bytes;

    bool operator==(const IcccmText&) const = default;
};

// Empty for text this spells no differently from Xlib only by chance:
// a character outside ASCII, Latin-1 and what code page 932 shares with
// JIS X 0201 and JIS X 0208 (Xlib picks other character sets for those),
// a control character in compound text, or text that is not UTF-8.
std::optional<IcccmText> ToIcccmText(std::string_view utf8);

}  // namespace win16::x11
