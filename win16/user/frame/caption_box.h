// The minimize and maximize boxes of a caption act when the button comes
// up over the box it went down on, as a push button does; a press that
// slides off does nothing. The window is changed only after the release,
// so that the release is not lost with the window's old look.
#pragma once

#include "win16/user.h"

namespace win16::user {

// `hit` is HTMINBUTTON or HTMAXBUTTON, `command` what the box does.
void TrackCaptionBox(HWND hwnd, LRESULT hit, WPARAM command);

}  // namespace win16::user
