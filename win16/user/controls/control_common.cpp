/*
 * Sends a control's notifications to its parent window and passes focus changes on to the dialog
 * the control belongs to, if any.
 */
#include "user/controls/control_common.h"

#include "user/dialogs/dialog_state.h"

namespace win16::user {

void NotifyParent(HWND control, WORD code) {
    if (!(StyleOf(control) & WS_CHILD)) return;
    SendMessage(GetParent(control), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)), MAKELPARAM(control, code));
}

void ControlGotFocus(HWND control) {
    if (const HWND dialog = DialogOfControl(control)) DialogFocusChanged(dialog, control);
}

}  // namespace win16::user
