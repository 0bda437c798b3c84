// Dialog templates in the Windows 3.x binary layout (RT_DIALOG):
//
//   DWORD style; BYTE item count; WORD x, y, cx, cy;
//   menu, class: 0 for none, 0xFF + WORD ordinal, or a zero-terminated string;
//   caption: zero-terminated string;
//   if style has DS_SETFONT: WORD point size, zero-terminated face name;
//   then per item: WORD x, y, cx, cy, id; DWORD style;
//     class: one byte 0x80..0x85 for the predefined classes, else a string;
//     text: 0xFF + WORD ordinal, or a string; BYTE count of extra bytes (0).
//
// Strings are code page 932; numbers little-endian; nothing is aligned.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace rc {

constexpr uint32_t kDsSetFont = 0x0040;

// The predefined window classes by their template codes.
enum class ControlClass : uint8_t { Button = 0x80, Edit, Static, ListBox, ScrollBar, ComboBox };

// Nothing, an ordinal, or a string.
using TemplateRef = std::variant<std::monostate, uint16_t, std::string>;

struct DialogItem {
    uint16_t x = 0, y = 0, cx = 0, cy = 0;
    uint16_t id = 0;
    uint32_t style = 0;
    std::variant<ControlClass, std::string> window_class = ControlClass::Static;
    TemplateRef text;
};

struct DialogFont {
    uint16_t point_size = 0;
    std::string face;
};

struct DialogTemplate {
    uint32_t style = 0;
    uint16_t x = 0, y = 0, cx = 0, cy = 0;
    TemplateRef menu;
    TemplateRef window_class;
    std::string caption;
    std::optional<DialogFont> font;  // DS_SETFONT is set exactly when present
    std::vector<DialogItem> items;   // at most 255
};

std::vector<uint8_t> EncodeDialog(const DialogTemplate& dialog);

}  // namespace rc
