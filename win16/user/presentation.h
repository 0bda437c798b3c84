// What USER needs from the screen: the presentation backend.
//
// USER keeps every window's state itself; the backend shows it (X11) or
// keeps nothing but a record (headless). It is told after each change and
// asked for the few things only the screen can decide: the screen's size,
// how wide a title is, what a key types, and the user's answers to message
// boxes and menus. Calls arrive on the program's thread only. The
// notifications (Window...) must not call back into USER; the requests
// (OpenMessageBox, OpenSystemMenu, TrackMoveOrSize) may. Input comes in
// through an EventSource (user/event_loop.h) and user/input.h.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win16/user.h"

namespace win16::user {

struct ScreenSize {
    int cx = 0;
    int cy = 0;
};

// A top-level window of the desktop, this program's or another's, as the
// window manager lists it.
struct DesktopWindow {
    uint64_t id = 0;    // the backend's name for it
    std::string title;  // code page 932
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

struct MessageBoxRequest {
    HWND owner = 0;
    std::string text;     // code page 932
    std::string caption;  // code page 932
    UINT style = 0;
};

// An open message box. The modal loop dispatches messages until Answer()
// has a value; the box goes away with this object.
class MessageBoxSession {
public:
    virtual ~MessageBoxSession() = default;
    virtual std::optional<int> Answer() = 0;
};

// An open pop-up menu (the system menu of a window). Choice() is empty
// while it is open; then the command chosen, or 0 when the user left it
// without choosing.
class MenuSession {
public:
    virtual ~MenuSession() = default;
    virtual std::optional<UINT> Choice() = 0;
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

    virtual std::unique_ptr<MessageBoxSession> OpenMessageBox(const MessageBoxRequest& request) = 0;
    // The window's system menu, popped up at `screen_point` (the menu's
    // items are read through the menu functions).
    virtual std::unique_ptr<MenuSession> OpenSystemMenu(HWND hwnd, HMENU menu, POINT screen_point) = 0;

    // SC_MOVE or SC_SIZE from the mouse (`command` keeps the hit-test code
    // in its low bits) or the keyboard. A press on an icon that does not
    // drag it opens its system menu instead, as Windows 3.1 did: the
    // backend then sends WM_SYSCOMMAND SC_MOUSEMENU | HTCAPTION. Moves go
    // through SetWindowPos.
    virtual void TrackMoveOrSize(HWND hwnd, UINT command, POINT screen_point) = 0;

    virtual void Beep(UINT alert) = 0;

    // The desktop's windows that a task list offers, in the window manager's
    // order; none when no manager keeps such a list.
    virtual std::optional<std::vector<DesktopWindow>> DesktopWindows() { return std::nullopt; }
    // Asks the window manager to bring one of them forward, as the user chose.
    virtual void ActivateDesktopWindow(uint64_t id) {}
};

}  // namespace win16::user
