// Mouse capture: while a window holds it, the presentation hands every
// mouse message to that window (the controls track a press this way).
#include "win16/user.h"

namespace {

HWND& Captured() {
    static HWND hwnd = 0;
    return hwnd;
}

}  // namespace

HWND SetCapture(HWND hwnd) {
    const HWND previous = GetCapture();
    Captured() = IsWindow(hwnd) ? hwnd : 0;
    return previous;
}

void ReleaseCapture(void) { Captured() = 0; }

HWND GetCapture(void) {
    if (Captured() != 0 && !IsWindow(Captured())) Captured() = 0;
    return Captured();
}
