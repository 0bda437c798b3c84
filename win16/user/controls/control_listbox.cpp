// The behaviour of list boxes: the mouse and the keys (LBN_SELCHANGE and
// LBN_DBLCLK with LBS_NOTIFY), and the list's own scroll bar, a child control
// shown while the items do not all fit.
#include <algorithm>

#include "user/controls/control_classes.h"
#include "user/controls/control_common.h"
#include "user/controls/control_draw.h"
#include "user/controls/control_edit.h"
#include "user/controls/control_listbox.h"
#include "user/controls/control_state.h"

namespace win16::user {
namespace {

// Built on first use and shared by all list boxes, with the state looked up by window handle. Find
// can return null, so each handler checks before it uses the result.
WindowStates<ListBoxState>& Lists() {
    static WindowStates<ListBoxState> states(kControlSerialOffset);
    return states;
}

int Count(const ListBoxState& state) { return static_cast<int>(state.items.size()); }
bool Valid(const ListBoxState& state, int index) { return index >= 0 && index < Count(state); }
bool Notifies(HWND hwnd) { return (StyleOf(hwnd) & LBS_NOTIFY) != 0; }

void Notify(HWND hwnd, WORD code) {
    const ListBoxState* state = Lists().Find(hwnd);
    if (state == nullptr) return;
    // A drop-down list reports to its combo box whatever its LBS_NOTIFY style says, and only
    // changes of selection; the other codes end here.
    if (state->combo != 0) {
        if (code == LBN_SELCHANGE) SendMessage(state->combo, kComboListSelected, static_cast<WPARAM>(state->selected), 0);
        return;
    }
    if (Notifies(hwnd)) NotifyParent(hwnd, code);
}

// Sets the bar only where it differs, so that a long run of changes does
// not paint it each time.
void SetBar(HWND bar, int high, int pos) {
    int low = 0;
    int old_high = 0;
    GetScrollRange(bar, SB_CTL, &low, &old_high);
    if (low != 0 || old_high != high) SetScrollRange(bar, SB_CTL, 0, high, FALSE);
    // The range was set without painting, so a changed maximum must also pass here, even at the
    // same position, to get the bar painted.
    if (GetScrollPos(bar, SB_CTL) != pos || old_high != high) SetScrollPos(bar, SB_CTL, pos, TRUE);
}

void UpdateScrollBar(HWND hwnd) {
    const ListBoxState* state = Lists().Find(hwnd);
    if (state == nullptr || state->scroll_bar == 0) return;
    const HWND bar = state->scroll_bar;
    // The items that do not fit are also the highest valid top: 25 items with 10 visible give a
    // bar from 0 to 15.
    const int extra = Count(*state) - VisibleItems(hwnd, *state);
    const int top = state->top;
    if (extra > 0) {
        SetBar(bar, extra, top);
        EnableWindow(bar, TRUE);
        ShowWindow(bar, SW_SHOWNA);
    } else if (StyleOf(hwnd) & LBS_DISABLENOSCROLL) {
        // With LBS_DISABLENOSCROLL the bar keeps its place, empty and disabled, instead of
        // vanishing when the items fit.
        SetBar(bar, 0, 0);
        EnableWindow(bar, FALSE);
        ShowWindow(bar, SW_SHOWNA);
    } else {
        ShowWindow(bar, SW_HIDE);
    }
}

}  // namespace

// After every change: the first item shown stays within the list, the
// scroll bar follows, and the list paints again.
void ListChanged(HWND hwnd) {
    ListBoxState* state = Lists().Find(hwnd);
    if (state == nullptr) return;
    // With 25 items and 10 visible the last top is 15; when all fit it is 0. The clamp runs even
    // with redraw off, so the top stays valid for callers that read it meanwhile.
    const int last_top = std::max(0, Count(*state) - VisibleItems(hwnd, *state));
    state->top = std::clamp(state->top, 0, last_top);
    if (!state->redraw) return;  // WM_SETREDRAW TRUE catches up
    UpdateScrollBar(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
}

namespace {

// The user moved the selection: scrolled into view and reported.
void UserSelects(HWND hwnd, int index) {
    const ListBoxState* state = Lists().Find(hwnd);
    if (state == nullptr || !Valid(*state, index)) return;
    // Compared before SelectItem overwrites the old value. Choosing the same item again still
    // scrolls it into view but sends no LBN_SELCHANGE.
    const bool changed = state->selected != index;
    SelectItem(hwnd, index);
    if (changed) Notify(hwnd, LBN_SELCHANGE);
}

LRESULT KeyDown(HWND hwnd, WPARAM key) {
    const ListBoxState* state = Lists().Find(hwnd);
    if (state == nullptr || Count(*state) == 0) return 0;
    const int last = Count(*state) - 1;
    const int current = state->selected;
    // One less than the items shown, so that one stays in view as a landmark: 10 visible items
    // page by 9.
    const int page = std::max(1, VisibleItems(hwnd, *state) - 1);
    int target = current;
    switch (key) {
        // Without a selection, Up and Down both begin at the first item.
        case VK_UP: target = current < 0 ? 0 : current - 1; break;
        case VK_DOWN: target = current < 0 ? 0 : current + 1; break;
        case VK_PRIOR: target = current - page; break;
        case VK_NEXT: target = current < 0 ? page : current + page; break;
        case VK_HOME: target = 0; break;
        case VK_END: target = last; break;
        default: return 0;
    }
    // The cases above may overshoot: Page Up from item 3 with a page of 9 gives -6, which becomes
    // 0.
    UserSelects(hwnd, std::clamp(target, 0, last));
    return 0;
}

// A letter takes the selection to the next item that starts with it.
LRESULT Character(HWND hwnd, WPARAM wParam) {
    const auto c = static_cast<char>(wParam);
    // Control characters such as Enter, Tab and Backspace also arrive as WM_CHAR and are not
    // searched for.
    if (static_cast<unsigned char>(c) < 0x20) return 0;
    const ListBoxState* state = Lists().Find(hwnd);
    if (state == nullptr) return 0;
    const char prefix[2] = {c, '\0'};
    // The search begins after the selected item and wraps round, so typing the same letter again
    // steps through the items that start with it. With no selection the start is -1, which means
    // from the first item.
    const LRESULT index = SendMessage(hwnd, LB_FINDSTRING, static_cast<WPARAM>(state->selected), reinterpret_cast<LPARAM>(prefix));
    if (index != LB_ERR) UserSelects(hwnd, static_cast<int>(index));
    return 0;
}

// While the button is held, the selection follows the mouse; above or below
// the list it scrolls one item.
void SelectUnderMouse(HWND hwnd, POINT p) {
    const ListBoxState* state = Lists().Find(hwnd);
    if (state == nullptr || Count(*state) == 0) return;
    int index = ItemAt(hwnd, *state, p);
    if (index == LB_ERR) {
        // SelectItem does the scrolling. With top 5 and 10 items visible, a point above picks item
        // 4, which becomes the top; a point below picks item 15, which moves the top to 6.
        if (p.y < 0) {
            index = std::max(0, state->top - 1);
        } else if (p.y >= ClientRect(hwnd).bottom) {
            index = std::min(Count(*state) - 1, state->top + VisibleItems(hwnd, *state));
        } else {
            index = Count(*state) - 1;
        }
    }
    UserSelects(hwnd, index);
}

LRESULT MouseDown(HWND hwnd, LPARAM lParam) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    // Looked up after SetFocus, which sends messages whose handlers run before it returns.
    ListBoxState* state = Lists().Find(hwnd);
    if (state == nullptr) return 0;
    state->mouse_down = true;
    // With the capture, moves and the release of the button still arrive when the mouse has left
    // the list.
    SetCapture(hwnd);
    SelectUnderMouse(hwnd, PointFrom(lParam));
    return 0;
}

LRESULT MouseMove(HWND hwnd, LPARAM lParam) {
    const ListBoxState* state = Lists().Find(hwnd);
    if (state != nullptr && state->mouse_down) SelectUnderMouse(hwnd, PointFrom(lParam));
    return 0;
}

LRESULT MouseUp(HWND hwnd) {
    ListBoxState* state = Lists().Find(hwnd);
    // A release without a press that began in this list is ignored.
    if (state == nullptr || !state->mouse_down) return 0;
    state->mouse_down = false;
    // Another window may have taken the capture since the press, and it must not lose it here.
    if (GetCapture() == hwnd) ReleaseCapture();
    return 0;
}

LRESULT DoubleClick(HWND hwnd, LPARAM lParam) {
    const ListBoxState* state = Lists().Find(hwnd);
    if (state == nullptr) return 0;
    const int index = ItemAt(hwnd, *state, PointFrom(lParam));
    if (index == LB_ERR) return 0;
    // The selection goes first, so the parent hears of a changed item before LBN_DBLCLK and can
    // read the right one. A double click on no item reports nothing.
    UserSelects(hwnd, index);
    Notify(hwnd, LBN_DBLCLK);
    return 0;
}

LRESULT Scroll(HWND hwnd, WPARAM code, LPARAM lParam) {
    ListBoxState* state = Lists().Find(hwnd);
    if (state == nullptr) return 0;
    const int page = std::max(1, VisibleItems(hwnd, *state) - 1);
    switch (code) {
        case SB_LINEUP: --state->top; break;
        case SB_LINEDOWN: ++state->top; break;
        case SB_PAGEUP: state->top -= page; break;
        case SB_PAGEDOWN: state->top += page; break;
        // Win16 passes the thumb position in the low word of lParam.
        case SB_THUMBTRACK: case SB_THUMBPOSITION: state->top = static_cast<SHORT>(LOWORD(lParam)); break;
        case SB_TOP: state->top = 0; break;
        // The top may go out of range in these cases, since ListChanged clamps it: for 25 items
        // with 10 visible, SB_BOTTOM sets 25 and ends at 15.
        case SB_BOTTOM: state->top = Count(*state); break;
        default: return 0;
    }
    ListChanged(hwnd);
    return 0;
}

void Focus(HWND hwnd, bool focused) {
    // Set before the list is invalidated, so that the next paint sees the new focus state.
    if (ListBoxState* state = Lists().Find(hwnd)) state->focused = focused;
    InvalidateRect(hwnd, nullptr, TRUE);
    Notify(hwnd, focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
    if (focused) ControlGotFocus(hwnd);
}

void MeasureItems(HWND hwnd) {
    if (ListBoxState* state = Lists().Find(hwnd)) state->item_height = TextMeasure(state->font).Height();
}

// A list without LBS_NOINTEGRALHEIGHT is cut to whole items; the style's
// WS_VSCROLL becomes a scroll bar control inside the list.
void SetUp(HWND hwnd, const CREATESTRUCT& cs) {
    MeasureItems(hwnd);
    if (cs.style & WS_VSCROLL) {
        // The style bit is cleared so that the window does not also get a standard scroll bar in
        // its frame.
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(StyleOf(hwnd) & ~WS_VSCROLL));
        // Created hidden and without a size; PlaceScrollBar positions it on WM_SIZE and
        // UpdateScrollBar decides whether it shows.
        const HWND bar = CreateWindow(kScrollBarClass, "", WS_CHILD | SBS_VERT, 0, 0, 0, 0, hwnd, 0, cs.hInstance, nullptr);
        if (ListBoxState* state = Lists().Find(hwnd)) state->scroll_bar = bar;
    }
    const ListBoxState* state = Lists().Find(hwnd);
    if (state == nullptr) return;
    const int height = ItemHeight(*state);
    // A client height of 100 with items of 16 leaves 4 spare. Taking 4 off the window height takes
    // them off the client area, as the frame keeps its size. A list no taller than one item is
    // left alone.
    const int spare = ClientRect(hwnd).bottom % height;
    if (!(cs.style & LBS_NOINTEGRALHEIGHT) && spare != 0 && ClientRect(hwnd).bottom > height) {
        RECT window{};
        GetWindowRect(hwnd, &window);
        SetWindowPos(hwnd, 0, 0, 0, window.right - window.left, window.bottom - window.top - spare,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void PlaceScrollBar(HWND hwnd) {
    const ListBoxState* state = Lists().Find(hwnd);
    if (state == nullptr || state->scroll_bar == 0) return;
    const RECT client = ClientRect(hwnd);
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    MoveWindow(state->scroll_bar, client.right - width, 0, width, client.bottom, TRUE);
    // A new height changes how many items fit, so the top and the range of the bar are worked out
    // again.
    ListChanged(hwnd);
}

LRESULT Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even without a state, because they validate the update region;
    // otherwise WM_PAINT would keep coming.
    const HDC hdc = BeginPaint(hwnd, &ps);
    if (const ListBoxState* state = Lists().Find(hwnd); state != nullptr && hdc != 0) PaintListBox(hwnd, hdc, *state);
    EndPaint(hwnd, &ps);
    return 0;
}

}  // namespace

ListBoxState* FindListBox(HWND hwnd) { return Lists().Find(hwnd); }

// Never 0 or less, which VisibleItems and ItemAt rely on when they divide by it.
int ItemHeight(const ListBoxState& state) { return state.item_height > 0 ? state.item_height : 16; }

int VisibleItems(HWND hwnd, const ListBoxState& state) {
    // A partly shown item does not count: 100 pixels with items of 16 show 6. The minimum of 1
    // keeps paging and scrolling moving in a very low list.
    return std::max(1, ClientRect(hwnd).bottom / ItemHeight(state));
}

int ItemAt(HWND hwnd, const ListBoxState& state, POINT p) {
    const RECT client = ClientRect(hwnd);
    // Tested before the division, which rounds toward zero: y -5 would otherwise hit the top row.
    // Inside, top 5 with y 40 and items of 16 gives item 7.
    if (p.x < 0 || p.x >= client.right || p.y < 0 || p.y >= client.bottom) return LB_ERR;
    const int index = state.top + p.y / ItemHeight(state);
    return Valid(state, index) ? index : LB_ERR;
}

void SelectItem(HWND hwnd, int index) {
    ListBoxState* state = Lists().Find(hwnd);
    if (state == nullptr) return;
    // An index outside the list clears the selection and leaves the top where it was.
    state->selected = Valid(*state, index) ? index : LB_ERR;
    if (state->selected != LB_ERR) {
        const int visible = VisibleItems(hwnd, *state);
        if (index < state->top) state->top = index;
        // Scrolls just far enough to make the item the last row: with 10 visible, item 20 gives
        // top 11. Nothing is notified here, so selections made by the program stay silent.
        if (index >= state->top + visible) state->top = index - visible + 1;
    }
    ListChanged(hwnd);
}

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCCREATE:
            // Returning FALSE makes the creation of the window fail, so no list runs without its
            // state.
            if (Lists().Create(hwnd) == nullptr) return FALSE;
            return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_CREATE: SetUp(hwnd, *reinterpret_cast<const CREATESTRUCT*>(lParam)); return 0;
        case WM_NCDESTROY:
            Lists().Destroy(hwnd);
            return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_SIZE: PlaceScrollBar(hwnd); return 0;
        // Inside a dialog box this keeps the arrow keys and letters for the list; the dialog would
        // otherwise use them to move between controls.
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFONT:
            if (ListBoxState* state = Lists().Find(hwnd)) state->font = static_cast<HFONT>(wParam);
            // Measured after the font is stored and before ListChanged, which counts the visible
            // items by the new height.
            MeasureItems(hwnd);
            ListChanged(hwnd);
            return 0;
        case WM_GETFONT: {
            const ListBoxState* state = Lists().Find(hwnd);
            return state != nullptr ? state->font : 0;
        }
        case WM_SETREDRAW:
            if (ListBoxState* state = Lists().Find(hwnd)) state->redraw = wParam != 0;
            if (wParam) ListChanged(hwnd);
            return 0;
        case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
        case WM_SETFOCUS: Focus(hwnd, true); return 0;
        case WM_KILLFOCUS: Focus(hwnd, false); return 0;
        case WM_KEYDOWN: return KeyDown(hwnd, wParam);
        case WM_CHAR: return Character(hwnd, wParam);
        case WM_LBUTTONDOWN: return MouseDown(hwnd, lParam);
        case WM_MOUSEMOVE: return MouseMove(hwnd, lParam);
        case WM_LBUTTONUP: return MouseUp(hwnd);
        case WM_LBUTTONDBLCLK: return DoubleClick(hwnd, lParam);
        case WM_VSCROLL: return Scroll(hwnd, wParam, lParam);
        // Tells the system that the background is dealt with, so it is not erased separately
        // before WM_PAINT.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: return Paint(hwnd);
        default: {
            ListBoxState* state = Lists().Find(hwnd);
            // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY find no state and get
            // the default handling.
            if (state == nullptr || msg < LB_ADDSTRING || msg > LB_FINDSTRINGEXACT) return DefWindowProc(hwnd, msg, wParam, lParam);
            return ListBoxItemMessage(hwnd, *state, msg, wParam, lParam);
        }
    }
}

}  // namespace win16::user
