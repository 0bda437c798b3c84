/*
 * Registers the built-in window classes from one table as system classes, translates the one-byte
 * class codes of dialog templates into class names, and hands out non-zero serial numbers.
 */
#include "user/controls/control_classes.h"

#include "user/windows/context.h"
#include "user/controls/control_state.h"
#include "user/menus/popup_menu.h"

namespace win16::user {
namespace {

struct PredefinedClass {
    const char* name;
    WNDPROC proc;
    UINT style;
    int extra;
};

// The last column is the window's extra bytes: controls reserve room for their state serial,
// dialogs take DLGWINDOWEXTRA, and menus need none.
const PredefinedClass kClasses[] = {
    {kDialogClass, DefDlgProc, CS_DBLCLKS | CS_SAVEBITS, DLGWINDOWEXTRA},
    {kButtonClass, ButtonProc, CS_DBLCLKS | CS_PARENTDC, kControlExtraBytes},
    {kEditClass, EditProc, CS_DBLCLKS, kControlExtraBytes},
    {kStaticClass, StaticProc, CS_PARENTDC, kControlExtraBytes},
    {kListBoxClass, ListBoxProc, CS_DBLCLKS | CS_PARENTDC, kControlExtraBytes},
    {kScrollBarClass, ScrollBarProc, CS_DBLCLKS | CS_PARENTDC, kControlExtraBytes},
    {kComboBoxClass, ComboBoxProc, CS_DBLCLKS | CS_PARENTDC, kControlExtraBytes},
    {kComboListClass, ComboListProc, CS_DBLCLKS | CS_SAVEBITS, kControlExtraBytes},
    {kMenuClass, MenuWindowProc, CS_SAVEBITS, 0},
};

}  // namespace

// A byte outside 0x80 to 0x85 gives no name, so the caller must check before using the result.
std::optional<const char*> TemplateClassName(BYTE code) {
    switch (code) {
        case 0x80: return kButtonClass;
        case 0x81: return kEditClass;
        case 0x82: return kStaticClass;
        case 0x83: return kListBoxClass;
        case 0x84: return kScrollBarClass;
        case 0x85: return kComboBoxClass;
        default: return std::nullopt;
    }
}

void RegisterControlClasses() {
    ClassTable& classes = Ctx().classes;
    for (const PredefinedClass& c : kClasses) {
        WNDCLASS wc{};
        wc.style = c.style;
        wc.lpfnWndProc = c.proc;
        wc.cbWndExtra = c.extra;
        wc.lpszClassName = c.name;
        wc.hCursor = 0;
        classes.Register(wc, /*system=*/true);
    }
}

uint32_t NextStateSerial() {
    static uint32_t serial = 0;
    // After 0xFFFFFFFF the counter wraps to 0 and is stepped on to 1, so 0 is never handed out.
    if (++serial == 0) ++serial;
    return serial;
}

}  // namespace win16::user
