// Colours of the dialogs and controls: WM_CTLCOLOR, and the defaults when
// nobody answers it.
#pragma once

#include "win16/gdi.h"
#include "win16/user.h"

namespace win16::user {

// Asks `receiver` (WM_CTLCOLOR with the DC, `control` and its CTLCOLOR_
// type) for the brush that paints the control's background, and lets it set
// the text colour and background mode on the DC. When it answers with no
// brush, the defaults of DefaultControlColour apply.
HBRUSH ControlColour(HWND receiver, HWND control, HDC hdc, int type);
// The same, asking the control's parent (a control without one gets the
// defaults).
HBRUSH ParentColour(HWND control, HDC hdc, int type);

// Window text on the window colour; scroll bars light grey.
HBRUSH DefaultControlColour(HDC hdc, int type);

}  // namespace win16::user
