#include "backend/x11/message_box_session.h"

#include "backend/x11/keyboard_map.h"
#include "kernel/cp932.h"
#include "kernel/module_state.h"
#include "user/message_box.h"
#include "user/window_ops.h"

namespace win16::x11 {

X11MessageBoxSession::X11MessageBoxSession(X11Presentation& owner, const user::MessageBoxRequest& request)
    : owner_(owner),
      style_(request.style),
      view_(request.text, request.caption, request.style, owner.Screen().cx),
      surface_(view_.Size().cx, view_.Size().cy) {
    const ScreenMapping& mapping = owner_.Mapping();
    const user::ScreenSize screen = owner_.Screen();
    const SIZE size = view_.Size();
    WindowHints hints;
    hints.role = WindowRole::kMessageBox;
    hints.title = cp932::ToUtf8(request.caption);
    hints.res_name = kernel::ModuleName();
    hints.res_class = "#32770";
    hints.modal = true;
    hints.transient_for = owner_.HostOf(user::TopLevelOf(request.owner));
    hints.position = mapping.ToRoot(POINT{(screen.cx - size.cx) / 2, (screen.cy - size.cy) / 2});
    hints.size = SIZE{mapping.ToDevice(size.cx), mapping.ToDevice(size.cy)};
    host_ = std::make_unique<HostWindow>(owner_.Connection(), hints, mapping);
    host_->AdoptInputContext(owner_.Text().ContextFor(host_->Id()));
    view_.Paint(surface_);
    host_->Show(surface_, POINT{0, 0}, surface_.Bounds());
    owner_.AddSink(host_->Id(), this);
    owner_.NoteBoxOpened(this);
    host_->Map();
}

X11MessageBoxSession::~X11MessageBoxSession() {
    owner_.NoteBoxClosed(this);
    if (host_) owner_.RemoveSink(host_->Id());
}

POINT X11MessageBoxSession::Local(int x, int y) const {
    const int scale = owner_.Mapping().scale;
    return POINT{x / scale, y / scale};
}

void X11MessageBoxSession::Repaint() {
    view_.Paint(surface_);
    host_->Show(surface_, POINT{0, 0}, surface_.Bounds());
}

void X11MessageBoxSession::Focus() {
    X11Connection& x = owner_.Connection();
    if (!host_ || !host_->Viewable() || x.Dead()) return;
    x.Quietly([&] { XSetInputFocus(x.Dpy(), host_->Id(), RevertToParent, CurrentTime); });
}

void X11MessageBoxSession::Raise() {
    if (!host_ || answer_) return;
    host_->Raise();
    Focus();
}

void X11MessageBoxSession::Apply(const BoxOutcome& outcome) {
    if (outcome.repaint) Repaint();
    if (outcome.answer && !answer_) {
        answer_ = outcome.answer;
        host_->Withdraw();
    }
}

void X11MessageBoxSession::Drag(int x_root, int y_root) {
    host_->Place(POINT{x_root - drag_from_->x, y_root - drag_from_->y}, host_->Size());
}

void X11MessageBoxSession::OnEvent(XEvent& event) {
    if (answer_ || !host_) return;
    switch (event.type) {
        case Expose: {
            const XExposeEvent& e = event.xexpose;
            host_->Repaint(RECT{e.x, e.y, e.x + e.width, e.y + e.height});
            break;
        }
        case MapNotify:
            host_->NoteViewable(true);
            Focus();
            break;
        case UnmapNotify:
            host_->NoteViewable(false);
            break;
        case FocusIn:
            if (host_->InputContext() != nullptr) XSetICFocus(host_->InputContext());
            break;
        case ButtonPress: {
            if (event.xbutton.button != Button1) break;
            const BoxOutcome outcome = view_.ButtonPressed(Local(event.xbutton.x, event.xbutton.y));
            if (outcome.drag) {
                drag_from_ = POINT{event.xbutton.x_root - host_->Position().x, event.xbutton.y_root - host_->Position().y};
            }
            Apply(outcome);
            break;
        }
        case MotionNotify:
            if (drag_from_) {
                Drag(event.xmotion.x_root, event.xmotion.y_root);
            } else {
                Apply(view_.PointerMoved(Local(event.xmotion.x, event.xmotion.y)));
            }
            break;
        case ButtonRelease:
            if (event.xbutton.button != Button1) break;
            if (drag_from_) {
                Drag(event.xbutton.x_root, event.xbutton.y_root);
                drag_from_.reset();
                break;
            }
            Apply(view_.ButtonReleased(Local(event.xbutton.x, event.xbutton.y)));
            break;
        case KeyPress: {
            const WPARAM vk = VirtualKeyOf(XLookupKeysym(&event.xkey, 0));
            if (vk == VK_F4 && (event.xkey.state & Mod1Mask)) {
                Apply(BoxOutcome::Answered(view_.CancelAnswer()));
                break;
            }
            BoxOutcome outcome = view_.Key(vk, (event.xkey.state & ShiftMask) != 0);
            if (!outcome.answer && !outcome.repaint) {
                char typed[8] = {};
                if (XLookupString(&event.xkey, typed, sizeof typed - 1, nullptr, nullptr) == 1) outcome = view_.Character(typed[0]);
            }
            Apply(outcome);
            break;
        }
        case ClientMessage: {
            const Atoms& a = owner_.Connection().AtomTable();
            if (event.xclient.message_type == a.wm_protocols && static_cast<::Atom>(event.xclient.data.l[0]) == a.wm_delete_window) {
                Apply(BoxOutcome::Answered(view_.CancelAnswer()));
            }
            break;
        }
        default:
            break;
    }
}

void X11MessageBoxSession::ConnectionLost() {
    if (!answer_) answer_ = user::DefaultAnswer(style_);
    host_.reset();
}

}  // namespace win16::x11
