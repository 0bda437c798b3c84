// SC_MOVE on a window the backend shows whole (an icon above all): with
// the mouse, the press that started it either drags the window along
// until the release or, released where it was pressed, is a click, which
// on an icon opens its system menu as in Windows 3.1; with the keyboard,
// the arrows move it, Enter keeps and Esc undoes. A move ends in
// SetWindowPos, so the window gets WM_MOVE.
#pragma once

#include <X11/Xlib.h>

#include "user/mouse_router.h"
#include "win16/user.h"

namespace win16::x11 {

class X11Presentation;

class MoveTracker {
public:
    MoveTracker(X11Presentation& owner, HWND hwnd, bool by_mouse, const user::PressRecord& press, POINT screen_point);
    ~MoveTracker();
    MoveTracker(const MoveTracker&) = delete;
    MoveTracker& operator=(const MoveTracker&) = delete;

    // Follows the pointer or the keys until the move ends, then applies it.
    void Run();
    void OnEvent(XEvent& event);
    void WindowGone(HWND hwnd);
    void ConnectionLost();

private:
    enum class State { kTracking, kMoved, kClicked, kCancelled };

    void Follow(POINT screen);
    void Release(POINT screen);
    void MoveHostTo(POINT origin);
    void SetTitleShown(bool shown);
    void Grab();
    void Ungrab();
    void Finish();

    X11Presentation& owner_;
    HWND hwnd_;
    bool by_mouse_;
    POINT screen_point_;
    POINT start_{};          // where the pointer was when the move began
    POINT window_origin_{};  // the window's place then
    POINT origin_{};         // and where it is now
    bool dragging_ = false;
    bool grabbed_ = false;
    bool title_hidden_ = false;
    State state_ = State::kTracking;
};

}  // namespace win16::x11
