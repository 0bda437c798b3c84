// The STATIC class: texts (left, centred, right), icons, rectangles and
// frames. Texts and icons take their background from WM_CTLCOLOR; the
// rectangles and frames use the system colours.
#include <string>

#include "user/controls/control_classes.h"
#include "user/controls/control_colour.h"
#include "user/controls/control_common.h"
#include "user/controls/control_draw.h"
#include "user/controls/control_state.h"

namespace win16::user {
namespace {

// Runs static controls: the low style bits choose whether a window paints text, an icon, a filled
// rectangle or a frame. The state is made at WM_NCCREATE, may get an icon at WM_CREATE, and is
// dropped at WM_NCDESTROY together with the icon the control loaded itself. Messages that change
// the text, font or icon store the new value first and then redraw, so painting reads the current
// one. Icons and fonts handed in by messages are not destroyed here.
struct StaticState {
    HICON icon = 0;
    HICON loaded_icon = 0;  // loaded from the template's name; destroyed with the control
    HFONT font = 0;
};

WindowStates<StaticState>& Statics() {
    static WindowStates<StaticState> states(kControlSerialOffset);
    return states;
}

// The low four bits are a number naming the kind, not separate flags, so they are compared as a
// whole. Higher bits such as SS_NOPREFIX are flags.
UINT KindOf(HWND hwnd) { return StyleOf(hwnd) & 0x0F; }

// An icon static is as large as its icon.
void LoadTemplateIcon(HWND hwnd, const CREATESTRUCT& cs) {
    StaticState* state = Statics().Find(hwnd);
    if (state == nullptr || cs.lpszName == nullptr) return;
    // The ordinal test must come first: a name that is really a resource number is no address, and
    // reading its first character would fault.
    if (!IS_INTRESOURCE(cs.lpszName) && cs.lpszName[0] == '\0') return;
    // The handle is kept twice because STM_SETICON replaces the shown icon, while the loaded one
    // must still be found when the control goes.
    state->icon = state->loaded_icon = LoadIcon(cs.hInstance, cs.lpszName);
    if (state->icon != 0) {
        SetWindowPos(hwnd, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

UINT TextFormat(HWND hwnd) {
    const DWORD style = StyleOf(hwnd);
    UINT format = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    switch (style & 0x0F) {
        case SS_CENTER: return format | DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS;
        case SS_RIGHT: return format | DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS;
        case SS_SIMPLE: return format | DT_LEFT | DT_SINGLELINE;
        case SS_LEFTNOWORDWRAP: return format | DT_LEFT | DT_EXPANDTABS;
        // Plain left text comes here, wrapped at words, as does a kind without its own case.
        default: return format | DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS;
    }
}

void PaintText(HWND hwnd, HDC hdc, const StaticState& state) {
    RECT client = ClientRect(hwnd);
    FillRect(hdc, &client, ParentColour(hwnd, hdc, CTLCOLOR_STATIC));
    const std::string text = WindowText(hwnd);
    if (text.empty()) return;
    const Selected font(hdc, ControlFont(state.font));
    // The parent may have chosen the text colour while supplying the brush above, so an enabled
    // control draws with what it finds. A disabled one switches to grey; either way the earlier
    // colour is kept for putting back.
    const COLORREF old = IsWindowEnabled(hwnd) ? GetTextColor(hdc) : SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &client, TextFormat(hwnd));
    SetTextColor(hdc, old);
}

void PaintIcon(HWND hwnd, HDC hdc, const StaticState& state) {
    const RECT client = ClientRect(hwnd);
    FillRect(hdc, &client, ParentColour(hwnd, hdc, CTLCOLOR_STATIC));
    if (state.icon != 0) DrawIcon(hdc, 0, 0, state.icon);
}

void PaintStatic(HWND hwnd, HDC hdc, const StaticState& state) {
    const RECT client = ClientRect(hwnd);
    switch (KindOf(hwnd)) {
        case SS_ICON: PaintIcon(hwnd, hdc, state); break;
        case SS_BLACKRECT: FillColour(hdc, client, GetSysColor(COLOR_WINDOWFRAME)); break;
        case SS_GRAYRECT: FillColour(hdc, client, GetSysColor(COLOR_BACKGROUND)); break;
        case SS_WHITERECT: FillColour(hdc, client, GetSysColor(COLOR_WINDOW)); break;
        case SS_BLACKFRAME: FrameColour(hdc, client, GetSysColor(COLOR_WINDOWFRAME)); break;
        case SS_GRAYFRAME: FrameColour(hdc, client, GetSysColor(COLOR_BACKGROUND)); break;
        case SS_WHITEFRAME: FrameColour(hdc, client, GetSysColor(COLOR_WINDOW)); break;
        case SS_USERITEM: break;
        default: PaintText(hwnd, hdc, state); break;
    }
}

LRESULT Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    const HDC hdc = BeginPaint(hwnd, &ps);
    if (const StaticState* state = Statics().Find(hwnd); state != nullptr && hdc != 0) PaintStatic(hwnd, hdc, *state);
    EndPaint(hwnd, &ps);
    return 0;
}

LRESULT SetIcon(HWND hwnd, HICON icon) {
    StaticState* state = Statics().Find(hwnd);
    if (state == nullptr) return 0;
    const HICON old = state->icon;
    // Only the shown icon changes. The previous handle goes back to the sender, even when it is
    // the one the control loaded and will destroy later.
    state->icon = icon;
    RedrawNow(hwnd);
    return old;
}

void Release(HWND hwnd) {
    // The icon is destroyed before the state is erased, as the state holds the only record that it
    // was loaded here.
    if (const StaticState* state = Statics().Find(hwnd); state != nullptr && state->loaded_icon != 0) {
        DestroyIcon(state->loaded_icon);
    }
    Statics().Destroy(hwnd);
}

}  // namespace

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCCREATE:
            if (Statics().Create(hwnd) == nullptr) return FALSE;
            return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_CREATE:
            // The creation data is read during this message only, since the pointer is not valid
            // afterwards.
            if (KindOf(hwnd) == SS_ICON) LoadTemplateIcon(hwnd, *reinterpret_cast<const CREATESTRUCT*>(lParam));
            return 0;
        case WM_NCDESTROY:
            Release(hwnd);
            return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_SETTEXT: {
            // The default procedure stores the text, so it must run before the redraw, which reads
            // the text back from the window.
            const LRESULT result = DefWindowProc(hwnd, msg, wParam, lParam);
            RedrawNow(hwnd);
            return result;
        }
        case WM_SETFONT:
            if (StaticState* state = Statics().Find(hwnd)) state->font = static_cast<HFONT>(wParam);
            // The sender decides on the redraw: a dialog setting fonts while it is being built
            // passes FALSE and saves a paint per control.
            if (lParam) RedrawNow(hwnd);
            return 0;
        case WM_GETFONT: {
            const StaticState* state = Statics().Find(hwnd);
            return state != nullptr ? state->font : 0;
        }
        case WM_ENABLE: RedrawNow(hwnd); return 0;
        case WM_GETDLGCODE: return DLGC_STATIC;
        // Statics lie under the controls they label and frame: a click goes
        // through them to the window below.
        case WM_NCHITTEST: return HTTRANSPARENT;
        case STM_SETICON: return SetIcon(hwnd, static_cast<HICON>(wParam));
        case STM_GETICON: {
            const StaticState* state = Statics().Find(hwnd);
            return state != nullptr ? state->icon : 0;
        }
        // Erasing is reported as done, so text, icons and rectangles are filled once, in WM_PAINT,
        // and the inside of a frame is left as it was.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: return Paint(hwnd);
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace win16::user
