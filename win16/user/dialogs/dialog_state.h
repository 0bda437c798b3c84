// What the dialog manager keeps for each dialog.
#pragma once

#include <optional>

#include "user/dialogs/dialog_units.h"
#include "win16/user.h"

namespace win16::user {

struct DialogState {
    HFONT font = 0;  // 0: the system font
    HFONT owned_font = 0;  // made from the template; deleted with the dialog
    DialogUnits units;
    HWND saved_focus = 0;  // the control that had the focus when the dialog was last active
    std::optional<WORD> default_id;  // the default push button (template or DM_SETDEFID)
    HWND shown_default = 0;  // the push button drawn as the default now
    std::optional<int> result;  // set by EndDialog
    HWND disabled_owner = 0;  // a modal dialog's owner, enabled again by EndDialog
    bool awaiting_answer = false;  // a modal box or dialog whose loop runs
};

// The dialog's state; nullptr for a window that is no dialog.
DialogState* FindDialog(HWND hwnd);
DialogState* CreateDialogState(HWND hwnd);
void DestroyDialogState(HWND hwnd);

// The dialog procedure kept at DWL_DLGPROC (nullptr for none); it is kept
// as a procedure token, like GWL_WNDPROC, and called with its own type.
DLGPROC DialogProcOf(HWND hwnd);
WNDPROC DialogProcAsWindowProc(DLGPROC proc);

// The dialog that `control` is a control of, or 0.
HWND DialogOfControl(HWND control);

// Puts the focus on a control the way the dialog manager does: an edit
// gets all its text selected, and the default push button follows.
void FocusDialogControl(HWND dialog, HWND control);
// A control of the dialog got the focus (the controls tell it so): the
// push button that Enter presses is drawn as the default.
void DialogFocusChanged(HWND dialog, HWND focus);

// The control whose WM_GETDLGCODE includes `code`.
bool HasDialogCode(HWND control, UINT code);

}  // namespace win16::user
