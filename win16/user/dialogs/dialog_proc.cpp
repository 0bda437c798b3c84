// DefDlgProc: the dialog procedure first, then the dialog manager's
// default processing.
#include "user/controls/control_classes.h"
#include "user/controls/control_colour.h"
#include "user/controls/control_state.h"
#include "user/dialogs/dialog_state.h"
#include "user/windows/proc_tokens.h"

namespace win16::user {
namespace {

// Handles the messages of dialog windows: DefDlgProc offers each to the dialog procedure and turns
// to DialogDefault if it goes unanswered. State per dialog lives in this one table, and FindDialog
// returns nullptr for a window without an entry. FocusDialogControl records the focused control so
// that activation can restore it, and DialogFocusChanged keeps the drawn default button in step.
// WM_NCDESTROY removes the entry, so a state pointer must be looked up again after sending a
// message that could destroy the dialog.
WindowStates<DialogState>& Dialogs() {
    static WindowStates<DialogState> states(kDialogSerialOffset);
    return states;
}

// Messages whose answer is the dialog procedure's own return value rather
// than DWL_MSGRESULT.
bool AnswersDirectly(UINT msg) {
    switch (msg) {
        case WM_CTLCOLOR:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_QUERYDRAGICON:
        case WM_INITDIALOG:
            return true;
        default:
            return false;
    }
}

bool IsPushButton(HWND hwnd) { return HasDialogCode(hwnd, DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON); }

bool CanTakeFocus(HWND dialog, HWND control) {
    return control != 0 && IsChild(dialog, control) && (GetWindowLong(control, GWL_STYLE) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

void SaveFocus(HWND dialog) {
    const HWND focus = GetFocus();
    DialogState* state = FindDialog(dialog);
    // If the focus is outside the dialog, the control saved earlier is kept.
    if (state != nullptr && focus != 0 && IsChild(dialog, focus)) state->saved_focus = focus;
}

void RestoreFocus(HWND dialog) {
    const DialogState* state = FindDialog(dialog);
    if (state == nullptr) return;
    HWND target = state->saved_focus;
    // The saved control may have been hidden, disabled or destroyed since. Passing 0 starts the
    // search at the first control.
    if (!CanTakeFocus(dialog, target)) target = GetNextDlgTabItem(dialog, 0, FALSE);
    if (target != 0) FocusDialogControl(dialog, target);
}

// Returning 1 reports the background as erased.
LRESULT EraseBackground(HWND dialog, HDC hdc) {
    const HBRUSH brush = ControlColour(dialog, dialog, hdc, CTLCOLOR_DLG);
    RECT client{};
    GetClientRect(dialog, &client);
    FillRect(hdc, &client, brush);
    return 1;
}

// The close box and Alt+F4 act as the Cancel button would.
void PostCancel(HWND dialog) {
    const HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel != 0 && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return;
    }
    // Posted rather than sent, so that WM_CLOSE is finished before the dialog procedure handles
    // the command. It is posted even when the dialog has no Cancel button.
    PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
}

LRESULT NextControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
    // A nonzero low word in lParam means wParam is the control itself; otherwise wParam is a
    // direction, nonzero for the previous tab stop.
    const HWND target = LOWORD(lParam) != 0 ? static_cast<HWND>(wParam) : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
    if (target != 0) FocusDialogControl(dialog, target);
    return 0;
}

LRESULT DefaultId(HWND dialog) {
    const DialogState* state = FindDialog(dialog);
    if (state == nullptr || !state->default_id) return 0;
    // The high word marks that an id is present, so a default id of 0 differs from having none.
    return MAKELONG(*state->default_id, DC_HASDEFID);
}

LRESULT SetDefaultId(HWND dialog, WPARAM id) {
    DialogState* state = FindDialog(dialog);
    if (state == nullptr) return FALSE;
    state->default_id = static_cast<WORD>(id);
    // Moves the default border at once instead of waiting for the next focus change.
    DialogFocusChanged(dialog, GetFocus());
    return TRUE;
}

// Only owned_font is deleted: font can be one set through WM_SETFONT, which belongs to the sender.
// The state must go last because it holds the handle.
void ReleaseDialog(HWND dialog) {
    if (const DialogState* state = FindDialog(dialog); state != nullptr && state->owned_font != 0) {
        DeleteObject(state->owned_font);
    }
    DestroyDialogState(dialog);
}

LRESULT DialogDefault(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_ERASEBKGND:
            return EraseBackground(dialog, static_cast<HDC>(wParam));
        case WM_CTLCOLOR:
            if (const LRESULT brush = DefWindowProc(dialog, msg, wParam, lParam)) return brush;
            // Reached when DefWindowProc supplies no brush; the high word of lParam is the control
            // type.
            return DefaultControlColour(static_cast<HDC>(wParam), HIWORD(lParam));
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                SaveFocus(dialog);
            } else if (HIWORD(lParam) == 0) {
                RestoreFocus(dialog);
            }
            return 0;
        case WM_SETFOCUS:
            RestoreFocus(dialog);
            return 0;
        case WM_CLOSE:
            PostCancel(dialog);
            return 0;
        case WM_NEXTDLGCTL:
            return NextControl(dialog, wParam, lParam);
        case DM_GETDEFID:
            return DefaultId(dialog);
        case DM_SETDEFID:
            return SetDefaultId(dialog, wParam);
        case WM_GETFONT: {
            const DialogState* state = FindDialog(dialog);
            return state != nullptr ? state->font : 0;
        }
        case WM_SETFONT:
            if (DialogState* state = FindDialog(dialog)) state->font = static_cast<HFONT>(wParam);
            return 0;
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
            // -1 tells the list box to carry out its own default action for the key.
            return -1;
        case WM_NCDESTROY:
            ReleaseDialog(dialog);
            return DefWindowProc(dialog, msg, wParam, lParam);
        default:
            return DefWindowProc(dialog, msg, wParam, lParam);
    }
}

}  // namespace

DialogState* FindDialog(HWND hwnd) { return hwnd == 0 ? nullptr : Dialogs().Find(hwnd); }
DialogState* CreateDialogState(HWND hwnd) { return Dialogs().Create(hwnd); }
void DestroyDialogState(HWND hwnd) { Dialogs().Destroy(hwnd); }

DLGPROC DialogProcOf(HWND hwnd) {
    // Checked first because the extra window bytes at DWL_DLGPROC have this meaning only for
    // dialogs.
    if (FindDialog(hwnd) == nullptr) return nullptr;
    return reinterpret_cast<DLGPROC>(reinterpret_cast<void (*)()>(ProcForToken(GetWindowLong(hwnd, DWL_DLGPROC))));
}

WNDPROC DialogProcAsWindowProc(DLGPROC proc) { return reinterpret_cast<WNDPROC>(reinterpret_cast<void (*)()>(proc)); }

HWND DialogOfControl(HWND control) {
    // GetParent returns the owner for a popup window, so without this test a popup owned by a
    // dialog would pass as its control.
    if ((GetWindowLong(control, GWL_STYLE) & WS_CHILD) == 0) return 0;
    const HWND parent = GetParent(control);
    return FindDialog(parent) != nullptr ? parent : 0;
}

// One matching bit is enough when code combines several.
bool HasDialogCode(HWND control, UINT code) {
    return control != 0 && (SendMessage(control, WM_GETDLGCODE, 0, 0) & code) != 0;
}

void FocusDialogControl(HWND dialog, HWND control) {
    // Start 0 and end 0xFFFF select the whole text.
    if (HasDialogCode(control, DLGC_HASSETSEL)) SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    SetFocus(control);
    // SetFocus runs handlers that can destroy the dialog or move the focus on, so the state is
    // looked up only now and the control is saved only if it kept the focus.
    if (DialogState* state = FindDialog(dialog); state != nullptr && GetFocus() == control) state->saved_focus = control;
}

// A focused push button is the one to draw as default; otherwise it is the control with the
// default id, provided that is a push button.
void DialogFocusChanged(HWND dialog, HWND focus) {
    DialogState* state = FindDialog(dialog);
    if (state == nullptr) return;
    HWND wanted = 0;
    if (focus != 0 && IsChild(dialog, focus) && IsPushButton(focus)) {
        wanted = focus;
    } else if (state->default_id) {
        const HWND by_id = GetDlgItem(dialog, *state->default_id);
        if (IsPushButton(by_id)) wanted = by_id;
    }
    // The push button tests above send messages, so the earlier pointer may be stale. An unchanged
    // button ends here without a redraw.
    if ((state = FindDialog(dialog)) == nullptr || state->shown_default == wanted) return;
    const HWND shown = state->shown_default;
    // Stored before the style messages, so a nested call for the same button stops at the test
    // above.
    state->shown_default = wanted;
    if (IsWindow(shown) && IsPushButton(shown)) SendMessage(shown, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (wanted != 0) SendMessage(wanted, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

}  // namespace win16::user

using namespace win16::user;

LRESULT DefDlgProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (const DLGPROC proc = DialogProcOf(hwndDlg)) {
        // Clears the previous message's result, which would otherwise be returned when the
        // procedure answers TRUE without setting one.
        SetWindowLong(hwndDlg, DWL_MSGRESULT, 0);
        const BOOL answer = proc(hwndDlg, uMsg, wParam, lParam);
        // The procedure may have destroyed the dialog, and then its window data can no longer be
        // read.
        if (!IsWindow(hwndDlg)) return answer;
        if (AnswersDirectly(uMsg)) {
            // For these messages the nonzero value is itself the result, such as a brush for
            // WM_CTLCOLOR; zero goes on to the default processing.
            if (answer) return answer;
        } else if (answer) {
            return GetWindowLong(hwndDlg, DWL_MSGRESULT);
        }
    }
    return DialogDefault(hwndDlg, uMsg, wParam, lParam);
}
