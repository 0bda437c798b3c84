// The dialog manager's keyboard: IsDialogMessage and the tab and group
// order of controls.
#include <cctype>
#include <string>
#include <vector>

#include "kernel/dbcs.h"
#include "user/controls/control_classes.h"
#include "user/dialogs/dialog_state.h"
#include "user/dialogs/task_list.h"

namespace win16::user {
namespace {

// The dialog's controls in tab order (the stacking order, first on top).
std::vector<HWND> ControlsOf(HWND dialog) {
    // Only direct children are collected. The copy gives callers fixed indexes to step through in
    // a ring, even if handlers restack the windows meanwhile.
    std::vector<HWND> controls;
    for (HWND c = GetWindow(dialog, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) controls.push_back(c);
    return controls;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

// A control's own visibility counts: the dialog itself may not show yet.
bool Usable(HWND hwnd) { return (StyleOf(hwnd) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }

// Returns -1 for a window that is not a direct child, such as one nested inside a control; callers
// must handle that before indexing.
int IndexOf(const std::vector<HWND>& controls, HWND hwnd) {
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i] == hwnd) return static_cast<int>(i);
    return -1;
}

// The second addition is needed because % keeps the sign: for -1 and 5 it gives -1, then 4, so
// stepping back from the first control reaches the last. The count must not be 0.
int Wrap(int index, int count) { return ((index % count) + count) % count; }

bool IsPushButton(HWND hwnd) { return HasDialogCode(hwnd, DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON); }

// Has the form of a button's own click notification, so the dialog procedure handles keys and
// mouse clicks alike.
void SendCommand(HWND dialog, WORD id, HWND control) {
    SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(control, BN_CLICKED));
}

// Enter: the focused push button, else the default one (nothing when it is
// disabled), else IDOK.
void PressDefault(HWND dialog) {
    const HWND focus = GetFocus();
    if (IsChild(dialog, focus) && IsPushButton(focus)) {
        // A disabled focused button uses up the key; Enter does not fall through to the default
        // button.
        if (IsWindowEnabled(focus)) SendCommand(dialog, static_cast<WORD>(GetDlgCtrlID(focus)), focus);
        return;
    }
    const DWORD default_id = static_cast<DWORD>(SendMessage(dialog, DM_GETDEFID, 0, 0));
    if (HIWORD(default_id) == DC_HASDEFID) {
        const HWND button = GetDlgItem(dialog, LOWORD(default_id));
        // A default id without a control is still sent, with a control handle of 0.
        if (button == 0 || IsWindowEnabled(button)) SendCommand(dialog, LOWORD(default_id), button);
        return;
    }
    SendCommand(dialog, IDOK, GetDlgItem(dialog, IDOK));
}

// Arrows move within the group; a radio button reached this way is chosen.
void MoveInGroup(HWND dialog, bool previous) {
    const HWND from = GetFocus();
    if (!IsChild(dialog, from)) return;
    const HWND next = GetNextDlgGroupItem(dialog, from, previous);
    if (next == 0 || next == from) return;
    // TRUE in lParam marks wParam as a window handle. Sending the message instead of setting the
    // focus here lets the dialog procedure see the move first.
    SendMessage(dialog, WM_NEXTDLGCTL, next, TRUE);
    // Handlers may have moved the focus elsewhere, so the click is sent only if the radio button
    // really holds it.
    if (GetFocus() == next && HasDialogCode(next, DLGC_RADIOBUTTON)) SendMessage(next, kButtonClick, 0, 0);
}

bool DialogKeyDown(HWND dialog, const MSG& msg) {
    // The focused control is asked first which keys it wants. Returning false makes
    // IsDialogMessage dispatch the key to it as ordinary input.
    const auto code = static_cast<UINT>(SendMessage(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)));
    if (code & DLGC_WANTALLKEYS) return false;
    switch (msg.wParam) {
        case VK_TAB:
            if (code & DLGC_WANTTAB) return false;
            // A negative key state means Shift is down, which asks for the previous control; the 0
            // in lParam marks wParam as a direction.
            SendMessage(dialog, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (code & DLGC_WANTARROWS) return false;
            MoveInGroup(dialog, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
            return true;
        case VK_RETURN:
            PressDefault(dialog);
            return true;
        case VK_ESCAPE:
        case VK_CANCEL:
            // The task list gets the first claim on the key; only if it declines does the key act
            // as Cancel.
            if (TaskListKey(dialog, msg.wParam)) return true;
            SendCommand(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
            return true;
        default:
            return false;
    }
}

bool IsClass(HWND hwnd, const char* name) {
    char class_name[32] = {};
    GetClassName(hwnd, class_name, sizeof class_name);
    return dbcs::EqualNoCase(class_name, name);
}

// Whether the label `text` has `key` behind a '&' ("&&" is a plain '&').
bool HasMnemonic(const std::string& text, char key) {
    for (size_t i = 0; i < text.size(); i += dbcs::CharLength(text, i)) {
        if (text[i] != '&' || i + 1 >= text.size()) continue;
        if (text[i + 1] == '&') {
            // Skips the second '&' too, so that in "A&&B" the B is not taken for a mnemonic. The
            // first single '&' decides the result and later ones are ignored.
            ++i;
            continue;
        }
        return dbcs::AsciiUpper(text[i + 1]) == dbcs::AsciiUpper(key);
    }
    return false;
}

bool IsLabel(HWND hwnd) {
    if (IsClass(hwnd, kButtonClass)) return true;
    // The low four style bits hold the static control's type; only left, centred and right text
    // pass. With SS_NOPREFIX an '&' is plain text.
    return IsClass(hwnd, kStaticClass) && !(StyleOf(hwnd) & SS_NOPREFIX) && (StyleOf(hwnd) & 0x0F) <= SS_RIGHT;
}

HWND FindMnemonic(HWND dialog, char key) {
    const std::vector<HWND> controls = ControlsOf(dialog);
    if (controls.empty()) return 0;
    const int count = static_cast<int>(controls.size());
    // The search begins after the focused control and reaches that control last, so controls
    // sharing a letter take turns. If the focus is not on a direct child, start is -1 and the
    // first step is index 0.
    const int start = IndexOf(controls, GetFocus());
    for (int step = 1; step <= count; ++step) {
        const HWND c = controls[Wrap(start + step, count)];
        if (!Usable(c) || !IsLabel(c)) continue;
        char text[256] = {};
        GetWindowText(c, text, sizeof text);
        if (HasMnemonic(text, key)) return c;
    }
    return 0;
}

// A label's letter goes to the control after it; a button's presses it.
void UseMnemonic(HWND dialog, HWND target) {
    // A group box has the button class but cannot be pressed, so its letter leads to the next
    // control as a label's does.
    const bool group_box = IsClass(target, kButtonClass) && (StyleOf(target) & 0x0F) == BS_GROUPBOX;
    if (!IsClass(target, kButtonClass) || group_box) {
        const std::vector<HWND> controls = ControlsOf(dialog);
        const int count = static_cast<int>(controls.size());
        const int at = IndexOf(controls, target);
        for (int step = 1; step < count; ++step) {
            const HWND next = controls[Wrap(at + step, count)];
            if (Usable(next) && !IsClass(next, kStaticClass)) {
                FocusDialogControl(dialog, next);
                return;
            }
        }
        return;
    }
    FocusDialogControl(dialog, target);
    // The click depends on the focus having arrived, since a focus handler may have sent it
    // elsewhere.
    if (GetFocus() == target) SendMessage(target, kButtonClick, 0, 0);
}

bool DialogCharacter(HWND dialog, const MSG& msg, bool with_alt) {
    // Alt with a letter skips this question, so mnemonics work even from an edit control that
    // takes plain characters as typing.
    if (!with_alt) {
        const auto code = static_cast<UINT>(SendMessage(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)));
        if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) return false;
    }
    const char key = static_cast<char>(msg.wParam);
    // The cast is required: isalnum is undefined for negative values, which bytes above 0x7F
    // become where char is signed.
    if (!std::isalnum(static_cast<unsigned char>(key))) return false;
    const HWND target = FindMnemonic(dialog, key);
    if (target == 0) return false;
    UseMnemonic(dialog, target);
    return true;
}

}  // namespace
}  // namespace win16::user

using namespace win16::user;

BOOL IsDialogMessage(HWND hwndDlg, LPMSG lpmsg) {
    if (lpmsg == nullptr || !IsWindow(hwndDlg)) return FALSE;
    if (lpmsg->hwnd != hwndDlg && !IsChild(hwndDlg, lpmsg->hwnd)) return FALSE;
    bool handled = false;
    switch (lpmsg->message) {
        case WM_KEYDOWN: handled = DialogKeyDown(hwndDlg, *lpmsg); break;
        case WM_CHAR: handled = DialogCharacter(hwndDlg, *lpmsg, false); break;
        case WM_SYSCHAR: handled = DialogCharacter(hwndDlg, *lpmsg, true); break;
        default: break;
    }
    if (!handled) {
        TranslateMessage(lpmsg);
        DispatchMessage(lpmsg);
    }
    // TRUE even when the message was only dispatched above, so the caller's loop must not
    // translate or dispatch it again.
    return TRUE;
}

HWND GetNextDlgTabItem(HWND hwndDlg, HWND hwndCtrl, BOOL fPrevious) {
    const std::vector<HWND> controls = ControlsOf(hwndDlg);
    if (controls.empty()) return 0;
    const int count = static_cast<int>(controls.size());
    int start = IndexOf(controls, hwndCtrl);
    // For an unknown control the first step lands on an end of the order: -1 + 1 is index 0 going
    // forward, count - 1 is the last going back.
    if (start < 0) start = fPrevious ? count : -1;
    for (int step = 1; step <= count; ++step) {
        const HWND c = controls[Wrap(fPrevious ? start - step : start + step, count)];
        if ((StyleOf(c) & WS_TABSTOP) && Usable(c)) return c;
    }
    // The loop has already tried hwndCtrl itself as its last step. With no usable tab stop, a
    // control of the dialog is returned unchanged.
    return IndexOf(controls, hwndCtrl) >= 0 ? hwndCtrl : 0;
}

// A group runs from a control with WS_GROUP up to the next one.
HWND GetNextDlgGroupItem(HWND hwndDlg, HWND hwndCtrl, BOOL fPrevious) {
    const std::vector<HWND> controls = ControlsOf(hwndDlg);
    const int at = IndexOf(controls, hwndCtrl);
    if (at < 0) return controls.empty() ? 0 : controls.front();
    const int count = static_cast<int>(controls.size());
    // The group is the range from first up to, but not including, end. With WS_GROUP at 0 and 3
    // among six controls, at = 4 gives first 3, end 6 and size 3.
    int first = at;
    while (first > 0 && !(StyleOf(controls[first]) & WS_GROUP)) --first;
    int end = at + 1;
    while (end < count && !(StyleOf(controls[end]) & WS_GROUP)) ++end;
    const int size = end - first;
    for (int step = 1; step < size; ++step) {
        // Offsets count from the group's start so that Wrap stays inside it: going back from index
        // 3 in that group gives -1, wrapped to 2, which is index 5.
        const int offset = at - first + (fPrevious ? -step : step);
        const HWND c = controls[first + Wrap(offset, size)];
        if (Usable(c)) return c;
    }
    return hwndCtrl;
}
