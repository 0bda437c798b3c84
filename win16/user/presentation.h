// What USER needs from the screen: the presentation backend.
//
// USER keeps every window's state itself; the backend shows it (X11) or
// keeps nothing but a record (headless). It is told after each change and
// asked for the few things only the screen can decide: the screen's size,
// how wide a title is and what a key types. Calls arrive on the program's
// thread only. The notifications (Window..., MessageBox..., Menu...) must
// not call back into USER, though they may hand it input; the request
// TrackMoveOrSize may. Input comes in
// through an EventSource (user/event_loop.h) and user/input.h.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "user/popup_menu.h"
#include "win16/user.h"

namespace win16::user {

struct ScreenSize {
    int cx = 0;
    int cy = 0;
};

// What has changed about a window since the backend last heard.
enum class WindowChange {
    kShown,      // became visible
    kHidden,     // became invisible
    kPlacement,  // moved, resized, minimized, maximized or restored
    kTitle,
    kEnabled,
    kMenu,       // its menu bar or system menu should be drawn again
};

// What a program asked MessageBox for.
struct MessageBoxRequest {
    HWND owner = 0;
    std::string text;     // code page 932
    std::string caption;  // code page 932
    UINT style = 0;
};

class Presentation {
public:
    virtual ~Presentation() = default;

    virtual ScreenSize Screen() const = 0;
    // The size of the icon title window that shows `text` (code page 932).
    virtual ScreenSize IconTitleSize(std::string_view text) const = 0;

    virtual void WindowCreated(HWND hwnd) = 0;
    virtual void WindowDestroyed(HWND hwnd) = 0;
    virtual void WindowChanged(HWND hwnd, WindowChange change) = 0;
    // A request to bring the window to the top; told even when it already is
    // on top of this program's windows, since other programs' may cover it.
    virtual void WindowRaised(HWND hwnd) = 0;
    // A top-level window's surface (user/window_surface.h) has new pixels
    // where its damage says; a backend that shows nothing ignores it.
    virtual void WindowPixelsChanged(HWND hwnd) {}

    // The characters (code page 932) that a WM_KEYDOWN or WM_SYSKEYDOWN
    // types, for TranslateMessage; empty for none.
    virtual std::string KeyCharacters(const MSG& key_message) = 0;

    // A message box, a dialog of USER's, is on the screen, or has gone with
    // its answer (0: WM_QUIT ended it). A backend with nobody to answer it
    // says so and presses its default button.
    virtual void MessageBoxOpened(HWND box, const MessageBoxRequest& request) {}
    virtual void MessageBoxClosed(HWND box, int answer) {}
    // A pop-up menu, a window of USER's, is tracking, or has gone with the
    // command chosen (0: none). A backend with nobody to choose leaves it.
    virtual void MenuOpened(HWND menu_window, const MenuRequest& request) {}
    virtual void MenuClosed(HWND menu_window, UINT choice) {}
    // Every press, move and key goes to `hwnd` (an open menu) until the
    // release, wherever the pointer is, other programs' windows included.
    virtual void HoldPointer(HWND hwnd) {}
    virtual void ReleasePointer() {}

    // SC_MOVE or SC_SIZE from the mouse (`command` keeps the hit-test code
    // in its low bits) or the keyboard. A press on an icon that does not
    // drag it opens its system menu instead, as Windows 3.1 did: the
    // backend then sends WM_SYSCOMMAND SC_MOUSEMENU | HTCAPTION. Moves go
    // through SetWindowPos.
    virtual void TrackMoveOrSize(HWND hwnd, UINT command, POINT screen_point) = 0;

    virtual void Beep(UINT alert) = 0;
};

}  // namespace win16::user
