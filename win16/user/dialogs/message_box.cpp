// MessageBox and MessageBeep. A message box is a dialog like any other: a
// modal frame and caption, an icon static, a text static and a row of
// push buttons, laid out as Windows 3.1 laid them out and run by the dialog
// manager, which gives it its keyboard (Tab, arrows, Enter, Esc, the
// buttons' mnemonics).
#include "user/dialogs/message_box.h"

#include <algorithm>
#include <memory>
#include <string>

#include "kernel/cp932.h"
#include "user/windows/context.h"
#include "user/controls/control_classes.h"
#include "user/dialogs/dialog_template.h"
#include "user/dialogs/modal_loop.h"
#include "user/frame/text.h"
#include "user/frame/text_layout.h"

namespace win16::user {
namespace {

constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr int kButtonGap = 16;
constexpr int kMinButtonWidth = 72;
constexpr WORD kStaticId = 0xFFFF;
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;

std::string Cp932(const char* utf8) { return cp932::FromUtf8(utf8).value_or(utf8); }

// The windows a task-modal box disables: every enabled top-level window of
// the task, enabled again when the box closes.
class DisabledTask {
public:
    explicit DisabledTask(bool active) {
        if (!active) return;
        for (HWND hwnd : Ctx().windows.TopLevel()) {
            if (IsWindowEnabled(hwnd) && IsWindowVisible(hwnd)) owners_.push_back(std::make_unique<DisabledOwner>(hwnd));
        }
    }

private:
    std::vector<std::unique_ptr<DisabledOwner>> owners_;
};

std::string DefaultCaption() { return Cp932("エラー"); }

LPCSTR IconOf(UINT style) {
    switch (style & MB_ICONMASK) {
        case MB_ICONHAND: return IDI_HAND;
        case MB_ICONQUESTION: return IDI_QUESTION;
        case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
        case MB_ICONASTERISK: return IDI_ASTERISK;
        default: return nullptr;
    }
}

// Where everything goes, in client coordinates.
struct BoxLayout {
    SIZE client{};
    RECT icon{};
    RECT text{};
    std::vector<RECT> buttons;
};

// The text wraps at three quarters of the screen at most and stands beside
// the icon, or in the middle without one; the buttons are centred in a row
// beneath, each at least wide enough for its label.
BoxLayout LayOut(const MessageBoxRequest& request, bool has_icon) {
    BoxLayout layout;
    const int line = SystemLineHeight();
    const int screen = GetSystemMetrics(SM_CXSCREEN);
    const int frame = 2 * GetSystemMetrics(SM_CXDLGFRAME);
    const int icon_width = has_icon ? kIconSize + kMargin : 0;

    const int text_limit = std::max(screen * 3 / 4 - frame - 2 * kMargin - icon_width, 8 * line);
    const SIZE measured = SystemTextSize(request.text, kTextFormat, text_limit);
    const int text_width = measured.cx, text_height = std::max(measured.cy, line);

    const std::vector<int> answers = MessageBoxButtons(request.style);
    std::vector<int> widths;
    int buttons_width = kButtonGap * static_cast<int>(answers.size() - 1);
    for (int answer : answers) {
        widths.push_back(std::max(SystemTextWidth(MessageBoxButtonLabel(answer)) + 20, kMinButtonWidth));
        buttons_width += widths.back();
    }
    const int caption_width = SystemTextWidth(request.caption, DT_SINGLELINE | DT_NOPREFIX) + 2 * GetSystemMetrics(SM_CYCAPTION);
    const int content_width = std::max({icon_width + text_width, buttons_width, caption_width});
    layout.client.cx = std::min(content_width + 2 * kMargin, std::max(screen - frame, 160));

    const int content_height = std::max(text_height, has_icon ? kIconSize : 0);
    layout.icon = RECT{kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize};
    const int text_left = kMargin + icon_width + (has_icon ? 0 : (content_width - text_width) / 2);
    const int text_top = kMargin + (content_height - text_height) / 2;
    layout.text = RECT{text_left, text_top, text_left + text_width, text_top + text_height};

    const int button_height = line + 8;
    const int buttons_top = kMargin + content_height + kMargin;
    int x = (layout.client.cx - buttons_width) / 2;
    for (int width : widths) {
        layout.buttons.push_back(RECT{x, buttons_top, x + width, buttons_top + button_height});
        x += width + kButtonGap;
    }
    layout.client.cy = buttons_top + button_height + kMargin * 3 / 4;
    return layout;
}

DialogItemTemplate Item(const char* class_name, DWORD style, WORD id, std::string text) {
    DialogItemTemplate item;
    item.class_name = class_name;
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.id = id;
    item.text.text = std::move(text);
    return item;
}

// The controls in tab order: the buttons first, left to right, as one group.
DialogTemplate TemplateFor(const MessageBoxRequest& request, bool has_icon) {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    if ((request.style & MB_MODEMASK) == MB_SYSTEMMODAL) t.style |= DS_SYSMODAL;
    t.caption = request.caption;
    const std::vector<int> answers = MessageBoxButtons(request.style);
    const int default_answer = DefaultAnswer(request.style);
    for (size_t i = 0; i < answers.size(); ++i) {
        DWORD style = (answers[i] == default_answer ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP;
        if (i == 0) style |= WS_GROUP;
        t.items.push_back(Item(kButtonClass, style, static_cast<WORD>(answers[i]), MessageBoxButtonLabel(answers[i])));
    }
    if (has_icon) t.items.push_back(Item(kStaticClass, SS_ICON, kStaticId, {}));
    const DWORD text_style = (has_icon ? SS_LEFT : SS_CENTER) | SS_NOPREFIX;
    t.items.push_back(Item(kStaticClass, text_style | WS_GROUP, kStaticId, request.text));
    return t;
}

struct OpenBox {
    const MessageBoxRequest* request = nullptr;
    BoxLayout layout;
    HICON icon = 0;
};

void MoveControl(HWND control, const RECT& r) {
    MoveWindow(control, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
}

// Esc, the close box and Alt+F4 answer a box with Cancel, or with OK where
// OK is all it has.
bool Closable(UINT style) {
    const std::vector<int> answers = MessageBoxButtons(style);
    return (style & MB_TYPEMASK) == MB_OK || std::find(answers.begin(), answers.end(), IDCANCEL) != answers.end();
}

// The box in the middle of the screen, its controls where the layout says,
// the focus on the default button.
BOOL PlaceBox(HWND box, const OpenBox& open) {
    SetWindowLong(box, DWL_USER, static_cast<LONG>(open.request->style));
    RECT frame{0, 0, open.layout.client.cx, open.layout.client.cy};
    AdjustWindowRectEx(&frame, GetWindowLong(box, GWL_STYLE), FALSE, GetWindowLong(box, GWL_EXSTYLE));
    const int cx = frame.right - frame.left, cy = frame.bottom - frame.top;
    MoveWindow(box, (GetSystemMetrics(SM_CXSCREEN) - cx) / 2, (GetSystemMetrics(SM_CYSCREEN) - cy) / 2, cx, cy, FALSE);
    const std::vector<int> answers = MessageBoxButtons(open.request->style);
    for (size_t i = 0; i < answers.size(); ++i) MoveControl(GetDlgItem(box, answers[i]), open.layout.buttons[i]);
    for (HWND child = GetWindow(box, GW_CHILD); child != 0; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) != kStaticId) continue;
        const bool icon = (GetWindowLong(child, GWL_STYLE) & 0x0F) == SS_ICON;
        MoveControl(child, icon ? open.layout.icon : open.layout.text);
        if (icon) SendMessage(child, STM_SETICON, open.icon, 0);
    }
    // A box with no way out but an answer offers no 閉じる either.
    if (!Closable(open.request->style)) EnableMenuItem(GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    SendMessage(box, WM_NEXTDLGCTL, GetDlgItem(box, DefaultAnswer(open.request->style)), TRUE);
    return FALSE;
}

// A button answers; Esc, the close box and Alt+F4 answer as Cancel, or as
// OK in a box that has only OK, and not at all in a box without either.
BOOL Command(HWND box, WPARAM id) {
    const UINT style = static_cast<UINT>(GetWindowLong(box, DWL_USER));
    const std::vector<int> answers = MessageBoxButtons(style);
    if (std::find(answers.begin(), answers.end(), static_cast<int>(id)) != answers.end()) {
        EndDialog(box, static_cast<int>(id));
    } else if (id == IDCANCEL && (style & MB_TYPEMASK) == MB_OK) {
        EndDialog(box, IDOK);
    }
    return TRUE;
}

BOOL CALLBACK MessageBoxDlgProc(HWND box, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            return PlaceBox(box, *reinterpret_cast<const OpenBox*>(lParam));
        case WM_COMMAND:
            return Command(box, wParam);
        default:
            return FALSE;
    }
}

// The boxes open now, innermost last.
std::vector<HWND>& OpenBoxes() {
    static std::vector<HWND> boxes;
    return boxes;
}

}  // namespace

std::vector<int> MessageBoxButtons(UINT style) {
    switch (style & MB_TYPEMASK) {
        case MB_OKCANCEL: return {IDOK, IDCANCEL};
        case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
        case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO: return {IDYES, IDNO};
        case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
        default: return {IDOK};
    }
}

int DefaultAnswer(UINT style) {
    const std::vector<int> buttons = MessageBoxButtons(style);
    const size_t index = (style & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

std::string MessageBoxButtonLabel(int answer) {
    switch (answer) {
        case IDOK: return "OK";
        case IDCANCEL: return Cp932("キャンセル");
        case IDABORT: return Cp932("中止(&A)");
        case IDRETRY: return Cp932("再試行(&R)");
        case IDIGNORE: return Cp932("無視(&I)");
        case IDYES: return Cp932("はい(&Y)");
        case IDNO: return Cp932("いいえ(&N)");
        default: return {};
    }
}

void AnswerOpenBoxesByDefault() {
    for (HWND box : std::vector<HWND>(OpenBoxes())) {
        EndDialog(box, DefaultAnswer(static_cast<UINT>(GetWindowLong(box, DWL_USER))));
    }
}

}  // namespace win16::user

using namespace win16::user;

// Modal: the owner is disabled while the box is open, and the nested loop
// keeps every window's messages and timers going. 0 when WM_QUIT ended it.
int MessageBox(HWND hwndParent, LPCSTR lpszText, LPCSTR lpszTitle, UINT fuStyle) {
    MessageBoxRequest request;
    request.owner = IsLocalWindow(hwndParent) ? hwndParent : 0;
    request.text = std::string(FromProgram(lpszText));
    request.caption = lpszTitle != nullptr ? std::string(lpszTitle) : DefaultCaption();
    request.style = fuStyle;

    OpenBox open;
    open.request = &request;
    if (LPCSTR icon = IconOf(fuStyle)) open.icon = LoadIcon(0, icon);
    open.layout = LayOut(request, open.icon != 0);

    const DisabledTask disabled_task((fuStyle & MB_MODEMASK) == MB_TASKMODAL);
    HWND shown_box = 0;
    const int answer = RunDialogBox(0, TemplateFor(request, open.icon != 0), request.owner, MessageBoxDlgProc,
                                    reinterpret_cast<LPARAM>(&open), [&](HWND box) {
                                        shown_box = box;
                                        OpenBoxes().push_back(box);
                                        Screen().MessageBoxOpened(box, request);
                                    });
    if (shown_box == 0) return 0;
    std::erase(OpenBoxes(), shown_box);
    const int result = answer < 0 ? 0 : answer;
    Screen().MessageBoxClosed(shown_box, result);
    return result;
}

void MessageBeep(UINT uAlert) { Screen().Beep(uAlert); }
