// The Task List: a small modal dialog of the dialog manager's, a list box
// of the desktop's window titles in the system font with 切り替え and
// キャンセル beneath, laid out in dialog units as the system's own was.
// Enter or a double click on a title switches to it, Esc cancels. Where
// the window manager keeps no list of windows, or has none to offer, the
// dialog says so in place of the list.
#include "user/dialogs/task_list.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kernel/cp932.h"
#include "user/windows/context.h"
#include "user/controls/control_classes.h"
#include "user/dialogs/dialog_template.h"
#include "user/dialogs/modal_loop.h"
#include "user/windows/window_ops.h"

namespace win16::user {
namespace {

constexpr WORD kListId = 100;
constexpr WORD kNoteId = 101;

// Dialog units: the client area, the list and the row of buttons.
constexpr RECT kClient{0, 0, 172, 100};
constexpr RECT kList{8, 6, 164, 72};
constexpr int kButtonTop = 80, kButtonWidth = 60, kButtonHeight = 14, kButtonGap = 8;

std::string Cp932(const char* utf8) { return cp932::FromUtf8(utf8).value_or(utf8); }

DialogItemTemplate Item(const char* class_name, DWORD style, WORD id, RECT rect, std::string text = {}) {
    DialogItemTemplate item;
    item.class_name = class_name;
    item.style = style | WS_CHILD;
    item.id = id;
    item.rect = rect;
    item.text.text = std::move(text);
    return item;
}

RECT ButtonAt(int index) {
    const int row = 2 * kButtonWidth + kButtonGap;
    const int left = (kClient.right - row) / 2 + index * (kButtonWidth + kButtonGap);
    return RECT{left, kButtonTop, left + kButtonWidth, kButtonTop + kButtonHeight};
}

// The list first, then the buttons, in tab order; the note shares the
// list's place and shows only instead of it.
DialogTemplate TaskListTemplate() {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.rect = kClient;
    t.caption = Cp932("タスク リスト");
    t.items.push_back(Item(kListBoxClass, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP | WS_VISIBLE,
                           kListId, kList));
    t.items.push_back(Item(kButtonClass, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP | WS_VISIBLE, IDOK, ButtonAt(0),
                           Cp932("切り替え(&S)")));
    t.items.push_back(Item(kButtonClass, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, IDCANCEL, ButtonAt(1),
                           Cp932("キャンセル")));
    t.items.push_back(Item(kStaticClass, SS_LEFT | SS_NOPREFIX | WS_GROUP, kNoteId, kList));
    return t;
}

void CentreOnScreen(HWND dialog) {
    RECT r{};
    GetWindowRect(dialog, &r);
    const int cx = r.right - r.left, cy = r.bottom - r.top;
    SetWindowPos(dialog, 0, (GetSystemMetrics(SM_CXSCREEN) - cx) / 2, (GetSystemMetrics(SM_CYSCREEN) - cy) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Nothing to switch to: the note says why, and Enter cancels.
void ShowNote(HWND dialog, const char* utf8) {
    ShowWindow(GetDlgItem(dialog, kListId), SW_HIDE);
    const HWND note = GetDlgItem(dialog, kNoteId);
    SetWindowText(note, Cp932(utf8).c_str());
    ShowWindow(note, SW_SHOWNA);
    EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
    SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
    SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, IDCANCEL), TRUE);
}

BOOL InitTaskList(HWND dialog, const std::optional<std::vector<DesktopWindow>>& windows) {
    CentreOnScreen(dialog);
    if (!windows) {
        ShowNote(dialog, "ウィンドウ マネージャがウィンドウの一覧を持っていないため、切り替えられるウィンドウを表示できません。");
        return FALSE;
    }
    if (windows->empty()) {
        ShowNote(dialog, "切り替えられるウィンドウはありません。");
        return FALSE;
    }
    const HWND list = GetDlgItem(dialog, kListId);
    for (size_t i = 0; i < windows->size(); ++i) {
        const LRESULT at = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>((*windows)[i].title.c_str()));
        SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
    }
    SendMessage(list, LB_SETCURSEL, 0, 0);
    SendMessage(dialog, WM_NEXTDLGCTL, list, TRUE);
    return FALSE;
}

// The dialog's result: 1 + the chosen window's place in the list handed
// in, 0 for none.
void SwitchToSelected(HWND dialog) {
    const HWND list = GetDlgItem(dialog, kListId);
    const LRESULT selected = SendMessage(list, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR || !IsWindowVisible(list)) return;
    const LRESULT index = SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(selected), 0);
    EndDialog(dialog, static_cast<int>(index) + 1);
}

BOOL CALLBACK TaskListProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            return InitTaskList(dialog, *reinterpret_cast<const std::optional<std::vector<DesktopWindow>>*>(lParam));
        case WM_COMMAND:
            if (wParam == IDOK || (wParam == kListId && HIWORD(lParam) == LBN_DBLCLK)) {
                SwitchToSelected(dialog);
            } else if (wParam == IDCANCEL) {
                EndDialog(dialog, 0);
            }
            return TRUE;
        default:
            return FALSE;
    }
}

// One Task List at a time: a second request while it is open (a posted
// SC_TASKLIST reaches its disabled owner) finds it taken.
class OnlyTaskList {
public:
    OnlyTaskList() : first_(!Taken()) { Taken() = true; }
    ~OnlyTaskList() {
        if (first_) Taken() = false;
    }
    OnlyTaskList(const OnlyTaskList&) = delete;
    OnlyTaskList& operator=(const OnlyTaskList&) = delete;
    bool First() const { return first_; }

private:
    static bool& Taken() {
        static bool taken = false;
        return taken;
    }
    bool first_;
};

// A crowded desktop takes a while to read: the messages that wait between
// steps are served, so that a timer due meanwhile (an alarm) is not held
// up. False when the program is to end, or the owner went, meanwhile.
bool ReadDesktopWindows(HWND owner, std::optional<std::vector<DesktopWindow>>& windows) {
    const std::unique_ptr<DesktopWindowReading> reading = Screen().ReadDesktopWindows();
    while (!reading->Step()) {
        if (!DispatchWaiting()) return false;
    }
    windows = reading->Take();
    return IsWindow(owner);
}

}  // namespace

void RunTaskList(HWND owner) {
    const OnlyTaskList only;
    if (!only.First()) return;
    // Read before the dialog shows, so that it is not among them.
    std::optional<std::vector<DesktopWindow>> windows;
    if (!ReadDesktopWindows(owner, windows)) return;
    const int choice = RunDialogBox(0, TaskListTemplate(), owner, TaskListProc, reinterpret_cast<LPARAM>(&windows));
    // Asked once the dialog has gone and its owner has the activation back,
    // so that nothing of this program takes it from the chosen window.
    if (windows && choice >= 1 && static_cast<size_t>(choice) <= windows->size()) {
        Screen().ActivateDesktopWindow((*windows)[static_cast<size_t>(choice) - 1].id);
    }
}

bool TaskListKey(HWND hwnd, WPARAM key) {
    if (key != VK_ESCAPE || GetKeyState(VK_CONTROL) >= 0) return false;
    PostMessage(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_TASKLIST, 0);
    return true;
}

}  // namespace win16::user
