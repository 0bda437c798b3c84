// MessageBox and MessageBeep.
#include "user/message_box.h"

#include <algorithm>
#include <memory>
#include <string>

#include "kernel/cp932.h"
#include "user/context.h"
#include "user/modal_loop.h"
#include "user/text.h"

namespace win16::user {
namespace {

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

std::string DefaultCaption() { return cp932::FromUtf8("エラー").value_or("Error"); }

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

    const DisabledTask disabled_task((fuStyle & MB_MODEMASK) == MB_TASKMODAL);
    const DisabledOwner disabled_owner(request.owner);
    std::unique_ptr<MessageBoxSession> session = Screen().OpenMessageBox(request);
    if (!session) return 0;
    if (!RunModalLoop([&] { return session->Answer().has_value(); })) return 0;
    return *session->Answer();
}

void MessageBeep(UINT uAlert) { Screen().Beep(uAlert); }
