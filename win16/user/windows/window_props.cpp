// A window's text, words and longs, and its relatives.
#include <algorithm>
#include <cstring>

#include "user/windows/context.h"
#include "user/windows/proc_tokens.h"
#include "user/windows/window_look.h"
#include "user/windows/window_ops.h"

namespace win16::user {
namespace {

template <typename T>
bool ReadExtra(const Window& w, int offset, T& value) {
    // The sign is tested before the cast, since a negative offset would turn into a huge size. The
    // whole value must fit: with 4 extra bytes a LONG fits only at offset 0, a WORD at 0 to 2.
    if (offset < 0 || static_cast<size_t>(offset) + sizeof(T) > w.extra.size()) return false;
    // Copied bytewise because a program may choose an offset that is not aligned for T.
    std::memcpy(&value, w.extra.data() + offset, sizeof(T));
    return true;
}

template <typename T>
bool WriteExtra(Window& w, int offset, T value) {
    if (offset < 0 || static_cast<size_t>(offset) + sizeof(T) > w.extra.size()) return false;
    std::memcpy(w.extra.data() + offset, &value, sizeof(T));
    return true;
}

// An owner must be a top-level window that is not owned, however
// indirectly, by the window itself.
bool CanOwn(HWND owner, HWND hwnd) {
    // Climbs the chain of owners from the candidate. If B already owns A, then A cannot become the
    // owner of B: the climb from A reaches B and stops. Refusing that keeps the chains free of
    // loops, without which this walk would not end.
    for (const Window* o = FindWindowObject(owner); o != nullptr; o = FindWindowObject(o->owner)) {
        if (o->handle == hwnd || o->IsChild()) return false;
    }
    return true;
}

}  // namespace

void StoreWindowText(HWND hwnd, std::string_view text) {
    Window* w = FindWindowObject(hwnd);
    // Storing the same text again ends here, with no report to the screen and no repaint.
    if (w == nullptr || w->text == text) return;
    w->text = std::string(text);
    Screen().WindowChanged(hwnd, WindowChange::kTitle, LookOf(hwnd));
    // An icon title shows its text in its client area, a window in its caption.
    if (IsIconTitleWindow(hwnd)) InvalidateAll(hwnd, true);
    if (!w->IsChild() && w->Visible() && (w->style & WS_CAPTION) == WS_CAPTION) SendMessage(hwnd, WM_NCPAINT, 1, 0);
    FollowIcon(hwnd);
}

}  // namespace win16::user

using namespace win16::user;

// Sent as a message so that the window's own procedure can act on the text or refuse it;
// DefWindowProc is what stores it.
void SetWindowText(HWND hwnd, LPCSTR lpsz) { SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpsz)); }

int GetWindowText(HWND hwnd, LPSTR lpsz, int cbMax) {
    if (lpsz == nullptr || cbMax <= 0) return 0;
    // Terminated beforehand, so the caller has a valid empty string even if the window is unknown
    // or its procedure ignores the message.
    lpsz[0] = '\0';
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(cbMax), reinterpret_cast<LPARAM>(lpsz)));
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

// The named GWL_ indexes are negative; an offset from 0 up is a byte position in the window's
// extra bytes. An offset that does not fit there reads as 0.
LONG GetWindowLong(HWND hwnd, int nOffset) {
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr) return 0;
    switch (nOffset) {
        // The procedure leaves as a LONG token, which SetWindowLong turns back with ProcForToken.
        case GWL_WNDPROC: return TokenForProc(w->proc);
        case GWL_STYLE: return static_cast<LONG>(w->style);
        case GWL_EXSTYLE: return static_cast<LONG>(w->ex_style);
        default: {
            LONG value = 0;
            ReadExtra(*w, nOffset, value);
            return value;
        }
    }
}

LONG SetWindowLong(HWND hwnd, int nOffset, LONG nVal) {
    Window* w = FindWindowObject(hwnd);
    if (w == nullptr) return 0;
    // Read before the write, since the old value is the result.
    LONG old = GetWindowLong(hwnd, nOffset);
    switch (nOffset) {
        case GWL_WNDPROC: {
            const WNDPROC proc = ProcForToken(nVal);
            // A value that stands for no procedure leaves the present one in place.
            if (proc == nullptr) return 0;
            w->proc = proc;
            return old;
        }
        // Only the bits are stored. A SetWindowPos with SWP_FRAMECHANGED counts as a resize and so
        // repaints a visible window with its new frame.
        case GWL_STYLE: w->style = static_cast<DWORD>(nVal); return old;
        case GWL_EXSTYLE: w->ex_style = static_cast<DWORD>(nVal); return old;
        // 0 means the value did not fit in the extra bytes, but it may also be the old value
        // itself.
        default: return WriteExtra(*w, nOffset, nVal) ? old : 0;
    }
}

WORD GetWindowWord(HWND hwnd, int nOffset) {
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr) return 0;
    switch (nOffset) {
        case GWW_HINSTANCE: return w->instance;
        case GWW_HWNDPARENT: return w->IsChild() ? w->parent : w->owner;
        // id_or_menu is a control id only in a child, so a top-level window reports 0 and
        // SetWindowWord refuses to set one.
        case GWW_ID: return w->IsChild() ? w->id_or_menu : 0;
        default: {
            WORD value = 0;
            ReadExtra(*w, nOffset, value);
            return value;
        }
    }
}

WORD SetWindowWord(HWND hwnd, int nOffset, WORD nVal) {
    Window* w = FindWindowObject(hwnd);
    if (w == nullptr) return 0;
    const WORD old = GetWindowWord(hwnd, nOffset);
    switch (nOffset) {
        case GWW_HINSTANCE: w->instance = nVal; return old;
        case GWW_ID:
            if (!w->IsChild()) return 0;
            w->id_or_menu = nVal;
            return old;
        case GWW_HWNDPARENT:
            // Only an owner can change this way; a child's parent stays.
            if (w->IsChild() || (nVal != 0 && !CanOwn(nVal, hwnd))) return 0;
            w->owner = nVal;
            return old;
        default: return WriteExtra(*w, nOffset, nVal) ? old : 0;
    }
}

// For a top-level window this gives the owner, not a parent, and 0 if it has none.
HWND GetParent(HWND hwnd) { return GetWindowWord(hwnd, GWW_HWNDPARENT); }

HWND GetWindow(HWND hwnd, UINT fuRel) {
    UserContext& ctx = Ctx();
    Window* w = FindWindowObject(hwnd);
    if (w == nullptr) return 0;
    if (fuRel == GW_CHILD) {
        // The desktop's children are the top-level windows, which are kept in the window list and
        // not in its own children.
        const std::vector<HWND>& list = hwnd == ctx.desktop ? ctx.windows.TopLevel() : w->children;
        return list.empty() ? 0 : list.front();
    }
    if (fuRel == GW_OWNER) return w->IsChild() ? 0 : w->owner;
    if (hwnd == ctx.desktop) return 0;
    const std::vector<HWND>& siblings = ctx.windows.Siblings(*w);
    // Next means further from the front of the list. Among siblings A, B, C, the next after B is C
    // and the previous is A; past either end the result is 0.
    const auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (fuRel) {
        case GW_HWNDFIRST: return siblings.front();
        case GW_HWNDLAST: return siblings.back();
        case GW_HWNDNEXT: return it + 1 < siblings.end() ? *(it + 1) : 0;
        case GW_HWNDPREV: return it > siblings.begin() ? *(it - 1) : 0;
        default: return 0;
    }
}

BOOL IsChild(HWND hwndParent, HWND hwnd) {
    const Window* w = FindWindowObject(hwnd);
    // Follows parents only and stops at the first window that is not a child, so an owned window
    // is no child of its owner and a window is never its own.
    while (w != nullptr && w->IsChild()) {
        if (w->parent == hwndParent) return TRUE;
        w = FindWindowObject(w->parent);
    }
    return FALSE;
}

HWND GetDlgItem(HWND hwndDlg, int idControl) {
    const Window* dialog = FindWindowObject(hwndDlg);
    if (dialog == nullptr) return 0;
    // Looks at direct children only, and the first with the id wins. Ids are compared as 16 bits,
    // so -1 finds a control whose id is 65535.
    for (HWND child : dialog->children) {
        if (FindWindowObject(child)->id_or_menu == static_cast<WORD>(idControl)) return child;
    }
    return 0;
}

int GetDlgCtrlID(HWND hwnd) { return GetWindowWord(hwnd, GWW_ID); }

HTASK GetWindowTask(HWND hwnd) {
    const Window* w = FindWindowObject(hwnd);
    return w == nullptr ? 0 : w->task;
}

LRESULT CallWindowProc(WNDPROC prc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A program may pass on the old procedure it got from SetWindowLong, which is a token, so it
    // is resolved before the call.
    const WNDPROC proc = ResolveProc(prc);
    return proc == nullptr ? 0 : proc(hwnd, msg, wParam, lParam);
}
