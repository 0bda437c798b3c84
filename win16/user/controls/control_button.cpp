// The behaviour of buttons: mouse and Space press them, a click notifies
// BN_CLICKED, and the automatic kinds check themselves.
#include "user/controls/control_button.h"

#include "user/controls/control_classes.h"
#include "user/controls/control_common.h"
#include "user/controls/control_draw.h"
#include "user/controls/control_state.h"
#include "win16/kernel.h"

namespace win16::user {
namespace {

WindowStates<ButtonState>& Buttons() {
    static WindowStates<ButtonState> states(kControlSerialOffset);
    return states;
}

UINT TypeOf(HWND hwnd) { return ButtonType(StyleOf(hwnd)); }

UINT DialogCode(UINT type) {
    switch (type) {
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON: case BS_OWNERDRAW: case BS_USERBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
    }
}

bool IsAutoRadio(HWND hwnd) {
    char name[16] = {};
    GetClassName(hwnd, name, sizeof name);
    return lstrcmpi(name, kButtonClass) == 0 && TypeOf(hwnd) == BS_AUTORADIOBUTTON;
}

// An automatic radio button takes the check from the others of its group.
void UncheckGroupOf(HWND hwnd) {
    if (!(StyleOf(hwnd) & WS_CHILD)) return;
    const HWND parent = GetParent(hwnd);
    for (HWND other = GetNextDlgGroupItem(parent, hwnd, FALSE); other != 0 && other != hwnd;
         other = GetNextDlgGroupItem(parent, other, FALSE)) {
        if (IsAutoRadio(other)) SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

void SetCheck(HWND hwnd, WPARAM value) {
    ButtonState* state = Buttons().Find(hwnd);
    const UINT type = TypeOf(hwnd);
    if (state == nullptr || IsPushType(type) || type == BS_GROUPBOX) return;
    const bool three_state = type == BS_3STATE || type == BS_AUTO3STATE;
    const UINT check = value == 0 ? BST_UNCHECKED : (three_state && value == 2) ? BST_INDETERMINATE : BST_CHECKED;
    if (state->check == check) return;
    state->check = check;
    RedrawNow(hwnd);
}

void Click(HWND hwnd) {
    const ButtonState* state = Buttons().Find(hwnd);
    if (state == nullptr) return;
    switch (TypeOf(hwnd)) {
        case BS_GROUPBOX: return;
        case BS_AUTOCHECKBOX: SetCheck(hwnd, state->check == BST_UNCHECKED ? 1 : 0); break;
        case BS_AUTO3STATE: SetCheck(hwnd, (state->check + 1) % 3); break;
        case BS_AUTORADIOBUTTON:
            SetCheck(hwnd, 1);
            UncheckGroupOf(hwnd);
            break;
        default: break;
    }
    NotifyParent(hwnd, BN_CLICKED);
}

void SetPushed(HWND hwnd, bool pushed) {
    ButtonState* state = Buttons().Find(hwnd);
    if (state == nullptr || state->pushed == pushed) return;
    state->pushed = pushed;
    RedrawNow(hwnd);
}

bool Inside(HWND hwnd, POINT p) {
    const RECT r = ClientRect(hwnd);
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

LRESULT MouseDown(HWND hwnd, UINT msg) {
    const UINT type = TypeOf(hwnd);
    if (type == BS_GROUPBOX) return 0;
    if (msg == WM_LBUTTONDBLCLK && (IsRadioType(type) || type == BS_OWNERDRAW)) {
        NotifyParent(hwnd, BN_DOUBLECLICKED);
        return 0;
    }
    if (ButtonState* state = Buttons().Find(hwnd)) state->mouse_down = true;
    SetCapture(hwnd);
    if (GetFocus() != hwnd) SetFocus(hwnd);
    SetPushed(hwnd, true);
    return 0;
}

LRESULT MouseUp(HWND hwnd, LPARAM lParam) {
    ButtonState* state = Buttons().Find(hwnd);
    if (state == nullptr || !state->mouse_down) return 0;
    state->mouse_down = false;
    if (GetCapture() == hwnd) ReleaseCapture();
    const bool was_pushed = state->pushed;
    SetPushed(hwnd, false);
    if (was_pushed && Inside(hwnd, PointFrom(lParam))) Click(hwnd);
    return 0;
}

LRESULT MouseMove(HWND hwnd, LPARAM lParam) {
    const ButtonState* state = Buttons().Find(hwnd);
    if (state != nullptr && state->mouse_down) SetPushed(hwnd, Inside(hwnd, PointFrom(lParam)));
    return 0;
}

LRESULT SpaceDown(HWND hwnd, LPARAM lParam) {
    ButtonState* state = Buttons().Find(hwnd);
    if (state == nullptr || IsRepeat(lParam) || TypeOf(hwnd) == BS_GROUPBOX) return 0;
    state->space_down = true;
    SetPushed(hwnd, true);
    return 0;
}

LRESULT SpaceUp(HWND hwnd) {
    ButtonState* state = Buttons().Find(hwnd);
    if (state == nullptr || !state->space_down) return 0;
    state->space_down = false;
    SetPushed(hwnd, false);
    Click(hwnd);
    return 0;
}

void Focus(HWND hwnd, bool focused) {
    ButtonState* state = Buttons().Find(hwnd);
    if (state == nullptr) return;
    state->focused = focused;
    if (!focused) state->space_down = false;
    if (!focused && !state->mouse_down) state->pushed = false;
    RedrawNow(hwnd);
    if (focused) ControlGotFocus(hwnd);
}

LRESULT SetStyle(HWND hwnd, WPARAM type, LPARAM redraw) {
    SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((StyleOf(hwnd) & ~0x0FUL) | (type & 0x0F)));
    if (redraw) RedrawNow(hwnd);
    return 0;
}

LRESULT State(HWND hwnd) {
    const ButtonState* state = Buttons().Find(hwnd);
    if (state == nullptr) return 0;
    return state->check | (state->pushed ? BST_PUSHED : 0) | (state->focused ? BST_FOCUS : 0);
}

LRESULT Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    const HDC hdc = BeginPaint(hwnd, &ps);
    if (const ButtonState* state = Buttons().Find(hwnd); state != nullptr && hdc != 0) PaintButton(hwnd, hdc, *state);
    EndPaint(hwnd, &ps);
    return 0;
}

}  // namespace

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCCREATE:
            if (Buttons().Create(hwnd) == nullptr) return FALSE;
            return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_NCDESTROY:
            Buttons().Destroy(hwnd);
            return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_GETDLGCODE: return DialogCode(TypeOf(hwnd));
        case WM_NCHITTEST:
            // A group box frames other controls: a click goes through it to them.
            if (TypeOf(hwnd) == BS_GROUPBOX) return HTTRANSPARENT;
            return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_SETFONT:
            if (ButtonState* state = Buttons().Find(hwnd)) state->font = static_cast<HFONT>(wParam);
            if (lParam) RedrawNow(hwnd);
            return 0;
        case WM_GETFONT: {
            const ButtonState* state = Buttons().Find(hwnd);
            return state != nullptr ? state->font : 0;
        }
        case WM_SETTEXT: {
            const LRESULT result = DefWindowProc(hwnd, msg, wParam, lParam);
            RedrawNow(hwnd);
            return result;
        }
        case WM_ENABLE: RedrawNow(hwnd); return 0;
        case WM_SETFOCUS: Focus(hwnd, true); return 0;
        case WM_KILLFOCUS: Focus(hwnd, false); return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: return MouseDown(hwnd, msg);
        case WM_LBUTTONUP: return MouseUp(hwnd, lParam);
        case WM_MOUSEMOVE: return MouseMove(hwnd, lParam);
        case WM_KEYDOWN: return wParam == VK_SPACE ? SpaceDown(hwnd, lParam) : 0;
        case WM_KEYUP: return wParam == VK_SPACE ? SpaceUp(hwnd) : 0;
        case kButtonClick: Click(hwnd); return 0;
        case BM_GETCHECK: {
            const ButtonState* state = Buttons().Find(hwnd);
            return state != nullptr ? state->check : 0;
        }
        case BM_SETCHECK: SetCheck(hwnd, wParam); return 0;
        case BM_GETSTATE: return State(hwnd);
        case BM_SETSTATE: SetPushed(hwnd, wParam != 0); return 0;
        case BM_SETSTYLE: return SetStyle(hwnd, wParam, lParam);
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: return Paint(hwnd);
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace win16::user
