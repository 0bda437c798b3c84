// A DIALOG resource (the Windows 3.x DLGTEMPLATE bytes, see
// kernel/resource_table.h) taken apart.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "win16/user.h"

namespace win16::user {

// A class, menu or text that a template names by number or by string.
struct TemplateName {
    std::optional<WORD> ordinal;  // set: a number (0xFF + WORD in the bytes)
    std::string text;             // otherwise a string, code page 932, maybe empty
};

struct DialogItemTemplate {
    RECT rect{};  // dialog units: x, y and x + cx, y + cy
    WORD id = 0;
    DWORD style = 0;
    std::string class_name;  // the predefined classes by their names
    TemplateName text;
};

struct DialogTemplate {
    DWORD style = 0;
    RECT rect{};  // dialog units; the size is that of the client area
    TemplateName menu;
    TemplateName class_name;  // empty text: the dialog class
    std::string caption;
    std::optional<WORD> point_size;  // with DS_SETFONT
    std::string face;
    std::vector<DialogItemTemplate> items;
};

// None when the bytes end before the template does.
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const BYTE> bytes);

// DialogBox on a template in memory: the owner is disabled and a nested
// loop runs until EndDialog. `shown` hears of the dialog once it is on the
// screen, before the loop. -1 when the dialog cannot be made.
int RunDialogBox(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param,
                 const std::function<void(HWND)>& shown = nullptr);

}  // namespace win16::user
