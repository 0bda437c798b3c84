// What USER needs from the screen: the presentation backend.
//
// USER keeps every window's state itself; a backend shows it (X11), or
// USER's own headless presentation (user/headless/) shows nothing. It is
// told after each change and asked for the few things only the screen can
// decide: the screen's size and what a key types. Each change comes with
// the window as the host is to show it (a WindowLook), so that a backend
// never looks into USER's tables. Calls arrive on the program's thread
// only, and none of them calls back into USER, though a presentation with
// nobody at the screen (headless) may hand it input from them. Input comes
// in through an EventSource (user/event_loop.h) and user/input.h, and USER
// decides what it does; so does the end of the screen (ScreenGone), after
// which USER goes on headless.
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

#include "gdi/surface.h"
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

// What a window is to the host that shows it.
enum class WindowKind : uint8_t {
    kUnhosted,   // a child window or the desktop: shown in another's pixels, or not at all
    kWindow,     // a top-level window
    kDialog,     // a dialog box: of the dialog class, or with a dialog frame
    kIcon,       // a minimized top-level window
    kIconTitle,  // the title beneath an icon
};

// The parts of its frame that a window draws itself.
struct WindowFrame {
    bool caption = false;
    bool system_menu = false;
    bool sizing_frame = false;
};

// A window as the host is to show it, after the change it comes with.
struct WindowLook {
    WindowKind kind = WindowKind::kUnhosted;
    RECT rect{};              // screen coordinates, frame and caption included
    std::string title;        // code page 932
    std::string class_name;   // code page 932
    HWND owner = 0;           // an icon title's owner is its icon
    bool visible = false;
    bool popup = false;       // WS_POPUP
    bool topmost = false;
    bool modal = false;       // owned, and its owner disabled meanwhile
    WindowFrame frame;
    // The window's pixels, whole, while it is visible: its own surface,
    // which lasts as long as the window.
    const gdi::Surface* pixels = nullptr;
};

// What a backend is told of an open menu, to report or answer it.
struct MenuRequest {
    HWND owner = 0;  // the window whose menu it is
    HMENU menu = 0;
    POINT at{};      // where it was asked for, screen coordinates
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
    // The size of the icon title window that shows `text` (code page 932):
    // by default as USER draws it, in its own icon title font.
    virtual ScreenSize IconTitleSize(std::string_view text) const;

    virtual void WindowCreated(HWND hwnd, const WindowLook& look) = 0;
    virtual void WindowDestroyed(HWND hwnd) = 0;
    virtual void WindowChanged(HWND hwnd, WindowChange change, const WindowLook& look) = 0;
    // A request to bring the window to the top; told even when it already is
    // on top of this program's windows, since other programs' may cover it.
    virtual void WindowRaised(HWND hwnd, const WindowLook& look) = 0;
    // A top-level window has new pixels in `damage` (surface pixels); a
    // backend that shows nothing ignores them.
    virtual void WindowPixelsChanged(HWND hwnd, const gdi::Surface& pixels, const RECT& damage) {}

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
