// Making dialogs from their templates: CreateDialog, DialogBox, EndDialog.
#include <string>

#include "gdi/rect_ops.h"
#include "kernel/resource_table.h"
#include "user/windows/context.h"
#include "user/controls/control_classes.h"
#include "user/dialogs/dialog_state.h"
#include "user/dialogs/dialog_template.h"
#include "user/dialogs/modal_loop.h"
#include "user/windows/proc_tokens.h"
#include "user/windows/window_ops.h"
#include "win16/resource.h"

namespace win16::user {
namespace {

constexpr int kScreenDpi = 96;
constexpr int kPointsPerInch = 72;

std::optional<DialogTemplate> LoadTemplate(HINSTANCE instance, LPCSTR name) {
    const ResourceEntry* entry = FindResourceEntry(instance, name, RT_DIALOG);
    if (entry == nullptr) return std::nullopt;
    return ParseDialogTemplate(std::span<const BYTE>(entry->data, entry->size));
}

// The template's own font, which the dialog deletes when it goes. Dialog
// fonts of this era are bold.
HFONT TemplateFont(const DialogTemplate& t) {
    if (!t.point_size) return 0;
    const int height = -((*t.point_size * kScreenDpi + kPointsPerInch / 2) / kPointsPerInch);
    return CreateFont(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, t.face.c_str());
}

DWORD ExtendedStyle(DWORD style) {
    DWORD ex = 0;
    if (style & DS_MODALFRAME) ex |= WS_EX_DLGMODALFRAME;
    if (style & DS_SYSMODAL) ex |= WS_EX_TOPMOST;
    return ex;
}

// The window rectangle on the screen: the template gives the client area,
// relative to the owner's client area unless DS_ABSALIGN; a dialog is kept
// on the screen.
RECT PlaceDialog(const DialogTemplate& t, DialogUnits units, DWORD style, DWORD ex_style, HWND owner) {
    const RECT client = DialogUnitsToPixels(t.rect, units);
    RECT rect{0, 0, client.right - client.left, client.bottom - client.top};
    AdjustWindowRectEx(&rect, style, FALSE, ex_style);
    POINT origin{client.left, client.top};
    if (!(style & WS_CHILD) && !(t.style & DS_ABSALIGN) && owner != 0) ClientToScreen(owner, &origin);
    rect = gdi::OffsetRectBy(rect, origin.x - rect.left, origin.y - rect.top);
    if (style & WS_CHILD) return rect;
    const int screen_cx = GetSystemMetrics(SM_CXSCREEN);
    const int screen_cy = GetSystemMetrics(SM_CYSCREEN);
    const int dx = rect.right > screen_cx ? screen_cx - rect.right : 0;
    const int dy = rect.bottom > screen_cy ? screen_cy - rect.bottom : 0;
    rect = gdi::OffsetRectBy(rect, dx, dy);
    return gdi::OffsetRectBy(rect, rect.left < 0 ? -rect.left : 0, rect.top < 0 ? -rect.top : 0);
}

LPCSTR ClassOf(const DialogTemplate& t) {
    if (t.class_name.ordinal) return MAKEINTRESOURCE(*t.class_name.ordinal);
    return t.class_name.text.empty() ? kDialogClass : t.class_name.text.c_str();
}

bool IsDefaultButton(const DialogItemTemplate& item) {
    return item.class_name == kButtonClass && (item.style & 0x0F) == BS_DEFPUSHBUTTON;
}

// Controls lie in the order of the template, the first on top, so that the
// tab order is the template's and each control draws over those before it.
bool CreateControls(HWND dialog, const DialogTemplate& t, HINSTANCE instance) {
    for (const DialogItemTemplate& item : t.items) {
        const DialogState* state = FindDialog(dialog);
        if (state == nullptr) return false;
        const RECT r = DialogUnitsToPixels(item.rect, state->units);
        const LPCSTR text = item.text.ordinal ? MAKEINTRESOURCE(*item.text.ordinal) : item.text.text.c_str();
        const HWND control = CreateWindowEx(WS_EX_NOPARENTNOTIFY, item.class_name.c_str(), text, item.style | WS_CHILD,
                                            r.left, r.top, r.right - r.left, r.bottom - r.top, dialog,
                                            static_cast<HMENU>(item.id), instance, nullptr);
        if (control == 0) return false;
        Ctx().windows.Restack(control, HWND_BOTTOM);
        DialogState* after = FindDialog(dialog);
        if (after == nullptr) return false;
        if (after->font != 0) SendMessage(control, WM_SETFONT, after->font, FALSE);
        if (IsDefaultButton(item) && (after = FindDialog(dialog)) != nullptr && !after->default_id) {
            after->default_id = item.id;
            after->shown_default = control;
        }
    }
    return true;
}

// WM_INITDIALOG, with the focus rule: TRUE puts the focus on the first tab
// stop, FALSE leaves it where the dialog procedure put it.
bool InitDialog(HWND dialog, LPARAM param) {
    const HWND first = GetNextDlgTabItem(dialog, 0, FALSE);
    const LRESULT answer = SendMessage(dialog, WM_INITDIALOG, first, param);
    if (FindDialog(dialog) == nullptr) return false;
    if (answer) {
        HWND target = first;
        if (!IsWindow(target) || (GetWindowLong(target, GWL_STYLE) & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE) {
            target = GetNextDlgTabItem(dialog, 0, FALSE);
        }
        if (target != 0) FocusDialogControl(dialog, target);
    }
    return FindDialog(dialog) != nullptr;
}

// Makes the dialog and its controls and runs WM_INITDIALOG; the dialog is
// not shown yet. 0 on failure.
HWND MakeDialog(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param) {
    const HFONT font = TemplateFont(t);
    const DialogUnits units = UnitsOfFont(font);
    const DWORD style = t.style & ~WS_VISIBLE;
    const DWORD ex_style = ExtendedStyle(t.style);
    const RECT rect = PlaceDialog(t, units, style, ex_style, owner);
    const HWND dialog = CreateWindowEx(ex_style, ClassOf(t), t.caption.c_str(), style, rect.left, rect.top,
                                       rect.right - rect.left, rect.bottom - rect.top, owner, 0, instance, nullptr);
    DialogState* state = dialog != 0 ? CreateDialogState(dialog) : nullptr;
    if (state == nullptr) {
        if (dialog != 0) DestroyWindow(dialog);
        if (font != 0) DeleteObject(font);
        return 0;
    }
    state->units = units;
    state->owned_font = font;
    SetWindowLong(dialog, DWL_DLGPROC, TokenForProc(DialogProcAsWindowProc(proc)));
    if (font != 0) SendMessage(dialog, WM_SETFONT, font, FALSE);
    if (!CreateControls(dialog, t, instance) || !InitDialog(dialog, param)) {
        DestroyWindow(dialog);
        return 0;
    }
    return dialog;
}

bool Ended(HWND dialog) {
    const DialogState* state = FindDialog(dialog);
    return state == nullptr || state->result.has_value();
}

// The keys of another dialog open beside this one (a modeless notice) go
// through that dialog's manager, so that its Enter and Tab work whichever
// loop runs.
HWND KeyboardDialog(HWND running, const MSG& message) {
    const HWND top = TopLevelOf(message.hwnd);
    return top != running && FindDialog(top) != nullptr ? top : running;
}

void EnableOwnerAgain(HWND dialog) {
    DialogState* state = FindDialog(dialog);
    if (state == nullptr || state->disabled_owner == 0) return;
    const HWND owner = state->disabled_owner;
    state->disabled_owner = 0;
    if (IsWindow(owner)) EnableWindow(owner, TRUE);
}

}  // namespace

int RunDialogBox(HINSTANCE instance, const DialogTemplate& t, HWND owner_window, DLGPROC proc, LPARAM param,
                 const std::function<void(HWND)>& shown) {
    const HWND dialog = MakeDialog(instance, t, owner_window, proc, param);
    if (dialog == 0) return -1;
    const HWND owner = TopLevelOf(owner_window);
    if (DialogState* state = FindDialog(dialog); state != nullptr && !state->result && owner != 0 &&
                                                  IsWindowEnabled(owner)) {
        state->disabled_owner = owner;
        EnableWindow(owner, FALSE);
    }
    // A modal dialog shows whether its template says WS_VISIBLE or not.
    if (!Ended(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
    if (shown && !Ended(dialog)) shown(dialog);
    if (DialogState* state = FindDialog(dialog)) state->awaiting_answer = true;
    RunModalLoop([dialog] { return Ended(dialog); },
                 [dialog](MSG& message) { return IsDialogMessage(KeyboardDialog(dialog, message), &message) != FALSE; });
    const DialogState* state = FindDialog(dialog);
    const int result = state != nullptr ? state->result.value_or(0) : 0;
    EnableOwnerAgain(dialog);
    if (IsWindow(dialog)) DestroyWindow(dialog);
    return result;
}

}  // namespace win16::user

using namespace win16::user;

HWND CreateDialogParam(HINSTANCE hinst, LPCSTR lpszTemplate, HWND hwndOwner, DLGPROC dlgprc, LPARAM lParamInit) {
    const std::optional<DialogTemplate> t = LoadTemplate(hinst, lpszTemplate);
    if (!t || (hwndOwner != 0 && !IsWindow(hwndOwner))) return 0;
    const HWND dialog = MakeDialog(hinst, *t, hwndOwner, dlgprc, lParamInit);
    if (dialog != 0 && (t->style & WS_VISIBLE) && !Ended(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
    return IsWindow(dialog) ? dialog : 0;
}

HWND CreateDialog(HINSTANCE hinst, LPCSTR lpszTemplate, HWND hwndOwner, DLGPROC dlgprc) {
    return CreateDialogParam(hinst, lpszTemplate, hwndOwner, dlgprc, 0);
}

int DialogBoxParam(HINSTANCE hinst, LPCSTR lpszTemplate, HWND hwndOwner, DLGPROC dlgprc, LPARAM lParamInit) {
    const std::optional<DialogTemplate> t = LoadTemplate(hinst, lpszTemplate);
    if (!t || (hwndOwner != 0 && !IsWindow(hwndOwner))) return -1;
    return RunDialogBox(hinst, *t, hwndOwner, dlgprc, lParamInit);
}

int DialogBox(HINSTANCE hinst, LPCSTR lpszTemplate, HWND hwndOwner, DLGPROC dlgprc) {
    return DialogBoxParam(hinst, lpszTemplate, hwndOwner, dlgprc, 0);
}

// The owner is enabled before the dialog hides, so that the activation
// goes back to it.
void EndDialog(HWND hwndDlg, int nResult) {
    DialogState* state = FindDialog(hwndDlg);
    if (state == nullptr) return;
    state->result = nResult;
    EnableOwnerAgain(hwndDlg);
    ShowWindow(hwndDlg, SW_HIDE);
}

void MapDialogRect(HWND hwndDlg, LPRECT lprc) {
    if (lprc == nullptr) return;
    const DialogState* state = FindDialog(hwndDlg);
    *lprc = MapDialogUnits(*lprc, state != nullptr ? state->units : UnitsOfFont(0));
}
