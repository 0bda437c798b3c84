/*
 * Settles which brush and text colours a control paints with, and maps system colour indexes to
 * fixed colours. ParentColour picks the window to ask and hands it to ControlColour, which sends
 * WM_CTLCOLOR. If no usable brush comes back, DefaultControlColour supplies one and sets the DC's
 * colours to match.
 */
#include "user/controls/control_colour.h"

#include "user/frame/system_colors.h"

namespace win16::user {
namespace {

bool IsBrush(HBRUSH brush) {
    LOGBRUSH logical{};
    // GetObject returns 0 for a handle it does not know, so a meaningless number returned by a
    // window procedure is refused like a null one.
    return brush != 0 && GetObject(brush, sizeof logical, &logical) > 0;
}

}  // namespace

HBRUSH DefaultControlColour(HDC hdc, int type) {
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
    return static_cast<HBRUSH>(GetStockObject(type == CTLCOLOR_SCROLLBAR ? LTGRAY_BRUSH : WHITE_BRUSH));
}

HBRUSH ControlColour(HWND receiver, HWND control, HDC hdc, int type) {
    if (receiver != 0 && IsWindow(receiver)) {
        const auto answer = static_cast<HBRUSH>(
            SendMessage(receiver, WM_CTLCOLOR, hdc, MAKELPARAM(control, static_cast<WORD>(type))));
        if (IsBrush(answer)) return answer;
    }
    // The defaults also replace text and background colours the receiver set before it answered
    // without a brush.
    return DefaultControlColour(hdc, type);
}

HBRUSH ParentColour(HWND control, HDC hdc, int type) {
    // For a pop-up window GetParent can return the owner, so the style is tested first and windows
    // that are not children get the defaults.
    const bool child = (GetWindowLong(control, GWL_STYLE) & WS_CHILD) != 0;
    return ControlColour(child ? GetParent(control) : 0, control, hdc, type);
}

}  // namespace win16::user

using namespace win16::user;

DWORD GetSysColor(int nIndex) {
    switch (nIndex) {
        case COLOR_SCROLLBAR: return RGB(192, 192, 192);
        case COLOR_BACKGROUND: return colors::kDesktop;
        case COLOR_ACTIVECAPTION: return colors::kActiveCaption;
        case COLOR_INACTIVECAPTION: return RGB(255, 255, 255);
        case COLOR_MENU: return colors::kMenu;
        case COLOR_WINDOW: return colors::kWindow;
        case COLOR_WINDOWFRAME: return colors::kWindowFrame;
        case COLOR_MENUTEXT: return colors::kMenuText;
        case COLOR_WINDOWTEXT: return colors::kWindowText;
        case COLOR_CAPTIONTEXT: return colors::kCaptionText;
        case COLOR_ACTIVEBORDER: return colors::kActiveBorder;
        case COLOR_INACTIVEBORDER: return colors::kActiveBorder;
        case COLOR_APPWORKSPACE: return RGB(255, 255, 255);
        case COLOR_HIGHLIGHT: return colors::kHighlight;
        case COLOR_HIGHLIGHTTEXT: return colors::kHighlightText;
        case COLOR_BTNFACE: return colors::kButtonFace;
        case COLOR_BTNSHADOW: return colors::kButtonShadow;
        case COLOR_GRAYTEXT: return colors::kGrayText;
        case COLOR_BTNTEXT: return colors::kButtonText;
        case COLOR_INACTIVECAPTIONTEXT: return RGB(0, 0, 0);
        case COLOR_BTNHIGHLIGHT: return colors::kButtonHighlight;
        default: return 0;
    }
}
