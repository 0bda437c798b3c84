// Turns presses, releases and moves of the pointer over a top-level window,
// as a backend reports them, into the messages Windows 3.1 sent: to the window under the pointer (or
// the one that captured the mouse), client or non-client as its hit test
// says, double clicks from two presses close in time and place,
// activation through WM_MOUSEACTIVATE, nothing for a disabled window.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "user/input.h"
#include "win16/user.h"

namespace win16::user {

// Activates the enabled window that `disabled` owns (its modal dialog or
// box), or the innermost open box of the task.
void BringModalForward(HWND disabled);

// The last press of the left button, for a move that starts with it.
struct PressRecord {
    HWND window = 0;  // the window the press went to
    POINT screen{};
    bool released = false;
    POINT release_screen{};
};

class MouseRouter {
public:
    // Told when a press hits a window that a modal box or dialog has
    // disabled; by default the box or dialog is brought forward.
    explicit MouseRouter(std::function<void(HWND)> on_disabled_press = BringModalForward);

    // `top` is the top-level window whose X window the pointer is over,
    // `screen` the point in Windows' screen coordinates, `time_ms` the
    // event's time (for double clicks).
    void Button(HWND top, POINT screen, MouseButton button, bool down, uint32_t time_ms, const PointerState& state);
    void Motion(HWND top, POINT screen, const PointerState& state);

    const PressRecord& LastLeftPress() const { return last_left_; }
    // The last press once more, as if whatever took it (a menu that it
    // closed) had never been there: a second click on an icon is still a
    // double click.
    void RepeatLastPress();
    // A press that went elsewhere (into a menu), or a key: the next press
    // is a first one again, as no double click spans another click or a
    // key (the Esc that closed the menu the first click opened).
    void ForgetClicks() { last_click_ = Click{}; }

private:
    struct Click {
        HWND window = 0;
        MouseButton button = MouseButton::kLeft;
        uint32_t time_ms = 0;
        POINT screen{};
        bool valid = false;
    };
    HWND TargetAt(HWND top, POINT screen) const;
    bool IsDoubleClick(HWND window, MouseButton button, uint32_t time_ms, POINT screen) const;

    struct Press {
        HWND top = 0;
        POINT screen{};
        MouseButton button = MouseButton::kLeft;
        uint32_t time_ms = 0;
        PointerState state;
        Click click_before;
        PressRecord left_before;
    };

    std::function<void(HWND)> on_disabled_press_;
    Click last_click_;
    PressRecord last_left_;
    std::optional<Press> last_press_;
};

// The double-click time of Windows 3.1's default settings.
constexpr uint32_t kDoubleClickMs = 500;

}  // namespace win16::user
