// A message box, open: the message box view in a transient, modal X
// window of its own, centred on the screen, that takes the keyboard focus;
// its caption drags it.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <optional>

#include "backend/x11/host_window.h"
#include "backend/x11/message_box_view.h"
#include "backend/x11/x11_presentation.h"
#include "user/presentation.h"

namespace win16::x11 {

class X11MessageBoxSession final : public user::MessageBoxSession, public EventSink {
public:
    X11MessageBoxSession(X11Presentation& owner, const user::MessageBoxRequest& request);
    ~X11MessageBoxSession() override;

    std::optional<int> Answer() override { return answer_; }
    void OnEvent(XEvent& event) override;
    void Raise();
    // Without a display the box answers as the headless one does: with its
    // default button.
    void ConnectionLost();

private:
    void Apply(const BoxOutcome& outcome);
    void Repaint();
    void Focus();
    void Drag(int x_root, int y_root);
    POINT Local(int x, int y) const;

    X11Presentation& owner_;
    UINT style_;
    MessageBoxView view_;
    gdi::Surface surface_;
    std::unique_ptr<HostWindow> host_;
    std::optional<int> answer_;
    std::optional<POINT> drag_from_;  // the pointer's root position minus the box's
};

}  // namespace win16::x11
