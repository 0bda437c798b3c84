// The system menu, open: a pop-up menu view in an override-redirect X
// window that holds the pointer and the keyboard until a choice is made
// or the user presses elsewhere (that press then goes on to where it
// landed, so a second click on an icon is still a double click).
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <optional>

#include "backend/x11/host_window.h"
#include "backend/x11/popup_menu_view.h"
#include "user/presentation.h"

namespace win16::x11 {

class X11Presentation;

class X11MenuSession final : public user::MenuSession {
public:
    X11MenuSession(X11Presentation& owner, HWND hwnd, HMENU menu, POINT screen_point);
    ~X11MenuSession() override;

    std::optional<UINT> Choice() override { return choice_; }

    Window Id() const { return host_->Id(); }
    // Pointer and key events of every window while open, and the events
    // of its own window.
    void OnEvent(XEvent& event);
    void WindowGone(HWND hwnd);
    void ConnectionLost();

private:
    void Close(UINT command);
    void Apply(const MenuOutcome& outcome);
    void Grab();
    POINT Local(int x_root, int y_root) const;

    X11Presentation& owner_;
    HWND hwnd_;
    PopupMenuView view_;
    gdi::Surface surface_;
    POINT origin_{};  // Windows' screen coordinates
    std::unique_ptr<HostWindow> host_;
    std::optional<UINT> choice_;
    bool grabbed_ = false;
};

}  // namespace win16::x11
