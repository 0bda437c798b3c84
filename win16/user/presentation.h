// What USER needs from the screen: the presentation backend.
//
// USER keeps every window's state itself; a backend shows it (X11), or
// USER's own headless presentation (user/headless/) shows nothing. It is
// told after each change and asked for the few things only the screen can
// decide: the screen's size, how wide a title is and what a key types.
// Calls arrive on the program's thread only, and none of them calls back
// into USER, though a presentation with nobody at the screen (headless)
// may hand it input from them. Input comes in through an EventSource
// (user/event_loop.h) and user/input.h, and so does the end of the screen
// (ScreenGone), after which USER goes on headless.
//
//   surfaces:  WindowCreated/Destroyed/Changed/Raised, WindowPixelsChanged
//   a move:    MoveByHost (a manager's own move), or PreviewPlace, PreviewShown
//   sizing:    SizeByHost
//              (shown on its way, placed at the end)
//   input:     HoldPointer/ReleasePointer (a menu's or a move's grab), KeyCharacters
//   the host:  Screen, IconTitleSize, Beep, KeyboardAtStart
//   reports:   MessageBoxOpened/Closed, MenuOpened/Closed
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "user/menus/popup_menu.h"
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

// The desktop's window list, read a step at a time: between steps the
// loop serves what waits (a timer due), however crowded the desktop.
class DesktopWindowReading {
public:
    virtual ~DesktopWindowReading() = default;
    // Reads on for a bounded while; true once the list is complete.
    virtual bool Step() = 0;
    // The list once complete: none when no manager keeps one.
    virtual std::optional<std::vector<DesktopWindow>> Take() = 0;
};

// A list that was had whole at once.
class WholeDesktopWindows final : public DesktopWindowReading {
public:
    explicit WholeDesktopWindows(std::optional<std::vector<DesktopWindow>> windows) : windows_(std::move(windows)) {}
    bool Step() override { return true; }
    std::optional<std::vector<DesktopWindow>> Take() override { return std::move(windows_); }

private:
    std::optional<std::vector<DesktopWindow>> windows_;
};

// Where a text field has its caret, in pixels from the top left corner of
// its top-level window: the baseline at the caret, and the height of the
// field's font.
struct TextCaret {
    POINT baseline{};
    int font_height = 0;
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

    // A move in progress (user/move_loop.h) shows the top-level window at
    // `origin` (screen coordinates) before SetWindowPos puts it there, or
    // hides it for the while (an icon's title during a drag).
    virtual void PreviewPlace(HWND hwnd, POINT origin) {}
    virtual void PreviewShown(HWND hwnd, bool shown) {}
    // A caption dragged with the button still down may be the host's to
    // move (a window manager's own move, with its snapping and edges):
    // true when the host took it; the new place comes back as input.
    virtual bool MoveByHost(HWND hwnd) { return false; }
    // A sizing frame's edge (1 left ... 8 bottom right, as SC_SIZE's low
    // bits count them) dragged with the button down: sizing is the host's
    // (a window manager's) alone; true when it took it.
    virtual bool SizeByHost(HWND hwnd, UINT edge) { return false; }

    // The focused text field of a top-level window has its caret here
    // (an input method shows what is being composed over it), or, with
    // none, no text field of it has the keyboard any more.
    virtual void TextCaretMoved(HWND window, std::optional<TextCaret> caret) {}

    virtual void Beep(UINT alert) = 0;

    // The name under which a program started now on the user's behalf (the
    // help viewer) is told of the user's last action, so that its window
    // may take the keyboard (the desktop's DESKTOP_STARTUP_ID); none where
    // there is no desktop to tell.
    virtual std::optional<std::string> StartupId() { return std::nullopt; }
    // Whether the keyboard is this program's before any of its windows has
    // been shown; a desktop shared with other programs reports later
    // changes through KeyboardHeld (user/input.h).
    virtual bool KeyboardAtStart() const { return true; }

    // The desktop's windows that a task list offers, in the window manager's
    // order; none when no manager keeps such a list.
    virtual std::unique_ptr<DesktopWindowReading> ReadDesktopWindows() {
        return std::make_unique<WholeDesktopWindows>(std::nullopt);
    }
    // Asks the window manager to bring one of them forward, as the user chose.
    virtual void ActivateDesktopWindow(uint64_t id) {}
};

}  // namespace win16::user
