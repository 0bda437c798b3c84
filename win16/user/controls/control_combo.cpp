// The behaviour of drop-down lists: CB_ messages go to the list, a press
// on the field or F4 or Alt+Down drops it, a choice in it closes it, the
// arrow keys step the selection with CBN_SELCHANGE.
#include <algorithm>

#include "user/controls/control_classes.h"
#include "user/controls/control_common.h"
#include "user/controls/control_combo.h"
#include "user/controls/control_draw.h"
#include "user/controls/control_edit.h"
#include "user/controls/control_listbox.h"
#include "user/controls/control_state.h"
#include "user/frame/text.h"

namespace win16::user {
namespace {

// The state is found through the window and Find can return null. Sending a message or notifying
// the parent can run code that destroys the combo box, so methods look the state up again
// afterwards before using it.
WindowStates<ComboState>& Combos() {
    static WindowStates<ComboState> states(kControlSerialOffset);
    return states;
}

// Gives 0 both when the combo has no state and when its list window is gone, so callers have one
// case to test.
HWND ListOf(HWND hwnd) {
    const ComboState* state = Combos().Find(hwnd);
    return state != nullptr && IsWindow(state->list) ? state->list : 0;
}

LRESULT ToList(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const HWND list = ListOf(hwnd);
    // Without a list the answer is CB_ERR, which is negative, so Selected then reads as no
    // selection and UserSelects stops at its count test.
    return list != 0 ? SendMessage(list, msg, wParam, lParam) : CB_ERR;
}

int Selected(HWND hwnd) { return static_cast<int>(ToList(hwnd, LB_GETCURSEL, 0, 0)); }
int Count(HWND hwnd) { return static_cast<int>(ToList(hwnd, LB_GETCOUNT, 0, 0)); }

void Refresh(HWND hwnd) { RedrawNow(hwnd); }

// The field is as high as an item and its frame; the rest of the height
// the template gave is the dropped list's.
void SetUp(HWND hwnd, const CREATESTRUCT& cs) {
    ComboState* state = Combos().Find(hwnd);
    if (state == nullptr) return;
    // WS_VSCROLL is the dropped list's scroll bar, not one beside the field.
    if (cs.style & WS_VSCROLL) SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(StyleOf(hwnd) & ~WS_VSCROLL));
    const int item = TextMeasure(0).Height();
    const int field = item + 6;
    // With items 16 high the field is 22, and a template height of 100 leaves 78 for the list. A
    // template that is too low still gets room for one item and 2 pixels.
    state->list_height = std::max(item + 2, cs.cy - field);
    SetWindowPos(hwnd, 0, 0, 0, cs.cx, field, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const DWORD sort = (cs.style & CBS_SORT) ? LBS_SORT : 0;
    // The list is a pop-up owned by the combo, so it can reach beyond the dialog. It is created
    // without WS_VISIBLE and stays hidden until Drop shows it.
    const HWND list = CreateWindowEx(WS_EX_TOPMOST, kComboListClass, "", WS_POPUP | WS_BORDER | WS_VSCROLL | sort, 0, 0,
                                     cs.cx, state->list_height, hwnd, 0, cs.hInstance, nullptr);
    if ((state = Combos().Find(hwnd)) == nullptr) return;
    state->list = list;
    // The link back to the combo lets ComboListProc report choices and return the focus.
    if (ListBoxState* list_state = FindListBox(list)) list_state->combo = hwnd;
}

void Drop(HWND hwnd) {
    ComboState* state = Combos().Find(hwnd);
    if (state == nullptr || state->dropped || state->list == 0 || !IsWindowEnabled(hwnd)) return;
    state->selection_before_drop = Selected(hwnd);
    // The parent is told before the list appears, so it can still fill it. It may also destroy the
    // combo here, hence the new lookup.
    NotifyParent(hwnd, CBN_DROPDOWN);
    if ((state = Combos().Find(hwnd)) == nullptr) return;
    RECT field{};
    GetWindowRect(hwnd, &field);
    int top = field.bottom;
    // A list that would pass the bottom of the screen goes above the field: with 480 lines, a
    // field from 440 to 462 and a list of 78, 540 is too low, so the top becomes 362.
    if (top + state->list_height > GetSystemMetrics(SM_CYSCREEN)) top = field.top - state->list_height;
    state->dropped = true;
    SetWindowPos(state->list, HWND_TOP, field.left, top, field.right - field.left, state->list_height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The capture brings presses outside the combo to MouseDown, which closes the list on them.
    SetCapture(hwnd);
    Refresh(hwnd);
}

// Does nothing when the list is already closed, so callers need not check first.
void CloseUp(HWND hwnd) {
    ComboState* state = Combos().Find(hwnd);
    if (state == nullptr || !state->dropped) return;
    // Cleared before the window calls and the notification below, so that a nested CloseUp returns
    // at once and CBN_CLOSEUP is not sent twice.
    state->dropped = false;
    state->button_down = false;
    if (IsWindow(state->list)) ShowWindow(state->list, SW_HIDE);
    // Another window may have taken the capture meanwhile, and it must keep it.
    if (GetCapture() == hwnd) ReleaseCapture();
    Refresh(hwnd);
    NotifyParent(hwnd, CBN_CLOSEUP);
}

// The user moved the selection (keys, the list).
void UserSelects(HWND hwnd, int index) {
    const int count = Count(hwnd);
    if (count <= 0) return;
    // Callers may pass an index out of range. With 3 items and the last one selected, Down asks
    // for 3, is clamped to 2, equals the selection and ends without a notification.
    index = std::clamp(index, 0, count - 1);
    if (index == Selected(hwnd)) return;
    ToList(hwnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    Refresh(hwnd);
    // LB_SETCURSEL does not notify by itself, so the parent learns of the user's choice here,
    // after the field shows it.
    NotifyParent(hwnd, CBN_SELCHANGE);
}

void Step(HWND hwnd, WPARAM key) {
    const int current = Selected(hwnd);
    const HWND list = ListOf(hwnd);
    const ListBoxState* list_state = FindListBox(list);
    // A page is one item less than is visible, so one stays in sight as an overlap: 8 visible
    // items make a page of 7.
    const int page = list_state != nullptr ? std::max(1, VisibleItems(list, *list_state) - 1) : 1;
    switch (key) {
        // With nothing selected, current is -1 and either direction starts at the first item.
        case VK_UP: case VK_LEFT: UserSelects(hwnd, current < 0 ? 0 : current - 1); break;
        case VK_DOWN: case VK_RIGHT: UserSelects(hwnd, current < 0 ? 0 : current + 1); break;
        case VK_PRIOR: UserSelects(hwnd, current - page); break;
        case VK_NEXT: UserSelects(hwnd, current + page); break;
        case VK_HOME: UserSelects(hwnd, 0); break;
        case VK_END: UserSelects(hwnd, Count(hwnd) - 1); break;
        default: break;
    }
}

LRESULT KeyDown(HWND hwnd, WPARAM key) {
    const ComboState* state = Combos().Find(hwnd);
    if (state == nullptr) return 0;
    if (key == VK_F4) {
        if (state->dropped) {
            CloseUp(hwnd);
        } else {
            Drop(hwnd);
        }
        return 0;
    }
    if (state->dropped && (key == VK_RETURN || key == VK_ESCAPE)) {
        CloseUp(hwnd);
        return 0;
    }
    // While dropped, the combo claims all keys through WM_GETDLGCODE, so Tab does not reach the
    // dialog manager. The focus is therefore moved here, backwards (1) when Shift is down.
    if (state->dropped && key == VK_TAB) {
        CloseUp(hwnd);
        SendMessage(GetParent(hwnd), WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
        return 0;
    }
    Step(hwnd, key);
    return 0;
}

// Alt+Down and Alt+Up open and close the list.
LRESULT SysKeyDown(HWND hwnd, WPARAM key, LPARAM lParam) {
    // Either arrow toggles the list, whichever way it points.
    if (key == VK_DOWN || key == VK_UP) {
        const ComboState* state = Combos().Find(hwnd);
        if (state != nullptr && state->dropped) {
            CloseUp(hwnd);
        } else {
            Drop(hwnd);
        }
        return 0;
    }
    // Other system keys must reach the default procedure, or Alt+F4 and the menu keys would stop
    // working on the combo.
    return DefWindowProc(hwnd, WM_SYSKEYDOWN, key, lParam);
}

LRESULT Character(HWND hwnd, WPARAM wParam) {
    const auto c = static_cast<char>(wParam);
    // The cast to unsigned keeps characters from 0x80 up from counting as negative and being
    // dropped as control characters.
    if (static_cast<unsigned char>(c) < 0x20) return 0;
    const char prefix[2] = {c, '\0'};
    // The search begins after the current selection and wraps round, so typing the same letter
    // again steps through the items that start with it.
    const LRESULT index = ToList(hwnd, LB_FINDSTRING, static_cast<WPARAM>(Selected(hwnd)), reinterpret_cast<LPARAM>(prefix));
    if (index >= 0) UserSelects(hwnd, static_cast<int>(index));
    return 0;
}

// A point on the combo, in the list's client coordinates.
POINT InList(HWND hwnd, HWND list, LPARAM lParam) {
    POINT p = PointFrom(lParam);
    // The list is a window of its own with its own origin, so the way from one to the other leads
    // through screen coordinates.
    ClientToScreen(hwnd, &p);
    ScreenToClient(list, &p);
    return p;
}

bool OverList(HWND list, POINT p) {
    const RECT client = ClientRect(list);
    return p.x >= 0 && p.y >= 0 && p.x < client.right && p.y < client.bottom;
}

LRESULT MouseDown(HWND hwnd, LPARAM lParam) {
    ComboState* state = Combos().Find(hwnd);
    if (state == nullptr) return 0;
    if (state->dropped) {
        // The capture brings presses anywhere: the list chooses, elsewhere closes.
        const POINT p = InList(hwnd, state->list, lParam);
        // A press over the list changes nothing yet; MouseUp makes the choice.
        if (!OverList(state->list, p)) CloseUp(hwnd);
        return 0;
    }
    if (GetFocus() != hwnd) SetFocus(hwnd);
    // SetFocus sends messages that reach the parent, so the state found above may be gone.
    if ((state = Combos().Find(hwnd)) == nullptr) return 0;
    // Marks that this press opened the list, so MouseMove can follow it when the user drags into
    // the items without letting go.
    state->button_down = true;
    Drop(hwnd);
    return 0;
}

LRESULT MouseMove(HWND hwnd, LPARAM lParam) {
    const ComboState* state = Combos().Find(hwnd);
    if (state == nullptr || !state->dropped || !state->button_down) return 0;
    const POINT p = InList(hwnd, state->list, lParam);
    const ListBoxState* list = FindListBox(state->list);
    if (list == nullptr || !OverList(state->list, p)) return 0;
    // A point below the last item belongs to no item and leaves the selection alone.
    const int index = ItemAt(state->list, *list, p);
    if (index >= 0) UserSelects(hwnd, index);
    return 0;
}

LRESULT MouseUp(HWND hwnd, LPARAM lParam) {
    ComboState* state = Combos().Find(hwnd);
    if (state == nullptr || !state->dropped) return 0;
    const bool held = state->button_down;
    state->button_down = false;
    const POINT p = InList(hwnd, state->list, lParam);
    const ListBoxState* list = FindListBox(state->list);
    if (list != nullptr && OverList(state->list, p)) {
        const int index = ItemAt(state->list, *list, p);
        if (index >= 0) {
            // Selecting comes before closing, so the parent gets CBN_SELCHANGE ahead of
            // CBN_CLOSEUP. A release over the list but on no item leaves it open.
            UserSelects(hwnd, index);
            CloseUp(hwnd);
        }
        return 0;
    }
    // A click that opened the list leaves it open for the next one.
    if (held) Refresh(hwnd);
    return 0;
}

void Focus(HWND hwnd, bool focused) {
    if (ComboState* state = Combos().Find(hwnd)) state->focused = focused;
    // Losing the focus closes the list first, so CBN_CLOSEUP reaches the parent before
    // CBN_KILLFOCUS.
    if (!focused) CloseUp(hwnd);
    Refresh(hwnd);
    NotifyParent(hwnd, focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
    if (focused) ControlGotFocus(hwnd);
}

// The text of the combo is that of the selected item, and empty without a selection. A null buffer
// asks for the length alone, as WM_GETTEXTLENGTH does.
LRESULT SelectionText(HWND hwnd, WPARAM size, LPSTR buffer) {
    const int index = Selected(hwnd);
    if (index < 0) {
        if (buffer != nullptr && size > 0) buffer[0] = '\0';
        return 0;
    }
    const LRESULT length = ToList(hwnd, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // The extra byte takes the terminator that LB_GETTEXT writes and is cut off again below. A
    // negative error length counts as 0.
    std::string text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
    ToList(hwnd, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
    return buffer == nullptr ? static_cast<LRESULT>(text.size()) : CopyToBuffer(text, buffer, size);
}

LRESULT DroppedRect(HWND hwnd, RECT* rect) {
    const ComboState* state = Combos().Find(hwnd);
    if (state == nullptr || rect == nullptr) return CB_ERR;
    GetWindowRect(hwnd, rect);
    // The rectangle is in screen coordinates and is given whether or not the list is open.
    rect->bottom += state->list_height;
    return CB_OKAY;
}

// The CB_ messages that change the items repaint the field.
LRESULT ItemMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Stays the answer for messages without a case below.
    LRESULT result = CB_ERR;
    switch (msg) {
        case CB_ADDSTRING: result = ToList(hwnd, LB_ADDSTRING, wParam, lParam); break;
        case CB_INSERTSTRING: result = ToList(hwnd, LB_INSERTSTRING, wParam, lParam); break;
        case CB_DELETESTRING: result = ToList(hwnd, LB_DELETESTRING, wParam, lParam); break;
        case CB_RESETCONTENT: ToList(hwnd, LB_RESETCONTENT, 0, 0); result = CB_OKAY; break;
        case CB_DIR: result = ToList(hwnd, LB_DIR, wParam, lParam); break;
        // Unlike UserSelects, a selection set by the program sends no CBN_SELCHANGE.
        case CB_SETCURSEL: result = ToList(hwnd, LB_SETCURSEL, wParam, 0); break;
        case CB_SELECTSTRING: result = ToList(hwnd, LB_SELECTSTRING, wParam, lParam); break;
        case CB_SETITEMDATA: result = ToList(hwnd, LB_SETITEMDATA, wParam, lParam); break;
        default: break;
    }
    Refresh(hwnd);
    return result;
}

// List box and combo box messages have different numbers, so they are translated one by one. These
// cases change no items and skip the repaint; what is not listed goes on to ItemMessage.
LRESULT QueryMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case CB_GETCOUNT: return ToList(hwnd, LB_GETCOUNT, 0, 0);
        case CB_GETCURSEL: return ToList(hwnd, LB_GETCURSEL, 0, 0);
        case CB_GETLBTEXT: return ToList(hwnd, LB_GETTEXT, wParam, lParam);
        case CB_GETLBTEXTLEN: return ToList(hwnd, LB_GETTEXTLEN, wParam, 0);
        case CB_FINDSTRING: return ToList(hwnd, LB_FINDSTRING, wParam, lParam);
        case CB_FINDSTRINGEXACT: return ToList(hwnd, LB_FINDSTRINGEXACT, wParam, lParam);
        case CB_GETITEMDATA: return ToList(hwnd, LB_GETITEMDATA, wParam, 0);
        case CB_SHOWDROPDOWN:
            if (wParam) {
                Drop(hwnd);
            } else {
                CloseUp(hwnd);
            }
            return TRUE;
        case CB_GETDROPPEDSTATE: {
            const ComboState* state = Combos().Find(hwnd);
            return state != nullptr && state->dropped ? TRUE : FALSE;
        }
        case CB_GETDROPPEDCONTROLRECT: return DroppedRect(hwnd, reinterpret_cast<RECT*>(lParam));
        default: return ItemMessage(hwnd, msg, wParam, lParam);
    }
}

void Release(HWND hwnd) {
    // Runs at WM_DESTROY, while the state still holds the list's handle; the state itself goes at
    // WM_NCDESTROY.
    const HWND list = ListOf(hwnd);
    if (GetCapture() == hwnd) ReleaseCapture();
    if (list != 0) DestroyWindow(list);
}

LRESULT Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    const HDC hdc = BeginPaint(hwnd, &ps);
    // EndPaint must follow even when there is nothing to draw, or the window would stay invalid
    // and WM_PAINT would keep coming.
    if (const ComboState* state = Combos().Find(hwnd); state != nullptr && hdc != 0) PaintCombo(hwnd, hdc, *state);
    EndPaint(hwnd, &ps);
    return 0;
}

}  // namespace

LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCCREATE:
            // Returning FALSE stops the creation, so a window without state is not completed.
            if (Combos().Create(hwnd) == nullptr) return FALSE;
            return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_CREATE: SetUp(hwnd, *reinterpret_cast<const CREATESTRUCT*>(lParam)); return 0;
        case WM_DESTROY: Release(hwnd); return 0;
        case WM_NCDESTROY:
            Combos().Destroy(hwnd);
            return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_GETDLGCODE: {
            const ComboState* state = Combos().Find(hwnd);
            // A closed combo leaves Enter, Esc and Tab to the dialog manager; an open one takes
            // all keys, since KeyDown closes the list on these.
            return (state != nullptr && state->dropped) ? DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS
                                                        : DLGC_WANTARROWS | DLGC_WANTCHARS;
        }
        case WM_GETTEXT: return SelectionText(hwnd, wParam, reinterpret_cast<LPSTR>(lParam));
        case WM_GETTEXTLENGTH: return SelectionText(hwnd, 0, nullptr);
        case WM_SETTEXT: return CB_ERR;
        case WM_SETFONT:
            if (ComboState* state = Combos().Find(hwnd)) state->font = static_cast<HFONT>(wParam);
            if (const HWND list = ListOf(hwnd)) SendMessage(list, WM_SETFONT, wParam, FALSE);
            if (lParam) Refresh(hwnd);
            return 0;
        case WM_GETFONT: {
            const ComboState* state = Combos().Find(hwnd);
            return state != nullptr ? state->font : 0;
        }
        case WM_ENABLE:
            if (!wParam) CloseUp(hwnd);
            Refresh(hwnd);
            return 0;
        // The list is placed in screen coordinates and would stay behind when the combo moves.
        case WM_MOVE: CloseUp(hwnd); return 0;
        case WM_SETFOCUS: Focus(hwnd, true); return 0;
        case WM_KILLFOCUS: Focus(hwnd, false); return 0;
        case WM_KEYDOWN: return KeyDown(hwnd, wParam);
        case WM_SYSKEYDOWN: return SysKeyDown(hwnd, wParam, lParam);
        case WM_CHAR: return Character(hwnd, wParam);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: return MouseDown(hwnd, lParam);
        case WM_MOUSEMOVE: return MouseMove(hwnd, lParam);
        case WM_LBUTTONUP: return MouseUp(hwnd, lParam);
        // The list has already changed its selection, so the field is repainted and the parent
        // told, without another LB_SETCURSEL.
        case kComboListSelected:
            Refresh(hwnd);
            NotifyParent(hwnd, CBN_SELCHANGE);
            return 0;
        case kComboListChose: CloseUp(hwnd); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: return Paint(hwnd);
        default:
            // Messages in this range without a case of their own end in ItemMessage with CB_ERR.
            if (msg >= CB_ADDSTRING && msg <= CB_FINDSTRINGEXACT) return QueryMessage(hwnd, msg, wParam, lParam);
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// The dropped list never takes the activation or the focus: the combo box
// keeps both while the user chooses in it.
LRESULT ComboListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const ListBoxState* state = FindListBox(hwnd);
    switch (msg) {
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        case WM_SETFOCUS:
            // If the focus lands on the list all the same, it goes straight back to the combo.
            if (state != nullptr && IsWindow(state->combo)) SetFocus(state->combo);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_MOUSEMOVE: {
            // Moves count only with the left button held, so passing over the items does not
            // select them.
            if (state == nullptr || (msg == WM_MOUSEMOVE && !(wParam & MK_LBUTTON))) return 0;
            const int index = ItemAt(hwnd, *state, PointFrom(lParam));
            if (index >= 0 && index != state->selected) {
                // Copied before SelectItem, so the send below does not depend on the list's state
                // afterwards.
                const HWND combo = state->combo;
                SelectItem(hwnd, index);
                SendMessage(combo, kComboListSelected, static_cast<WPARAM>(index), 0);
            }
            return 0;
        }
        case WM_LBUTTONUP: {
            if (state == nullptr) return 0;
            const int index = ItemAt(hwnd, *state, PointFrom(lParam));
            // A release on no item sends nothing and the list stays open.
            if (index >= 0) SendMessage(state->combo, kComboListChose, static_cast<WPARAM>(index), 0);
            return 0;
        }
        default: return ListBoxProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace win16::user
