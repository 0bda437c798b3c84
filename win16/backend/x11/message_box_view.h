// A message box as Windows 3.1 drew it: a modal frame and caption, the
// stop, exclamation, question or information icon, the text with its line
// breaks, and the buttons (OK, キャンセル, はい(&Y), いいえ(&N), ...) in a row
// at the bottom, the default one framed thick. It lays itself out, paints
// itself into a surface and answers the keyboard and the mouse; the
// backend only hosts it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gdi/surface.h"
#include "win16/gdi.h"
#include "win16/user.h"

namespace win16::x11 {

struct BoxOutcome {
    bool repaint = false;
    std::optional<int> answer;  // IDOK, IDYES, ...
    bool drag = false;          // a press on the caption: the box is to be moved

    static BoxOutcome Redraw() { return BoxOutcome{true, std::nullopt, false}; }
    static BoxOutcome Answered(std::optional<int> answer, bool repaint = false) { return BoxOutcome{repaint, answer, false}; }
    static BoxOutcome StartDrag() { return BoxOutcome{false, std::nullopt, true}; }
};

class MessageBoxView {
public:
    // `text` and `caption` in code page 932; `max_width` the widest the box
    // may be (the screen's width).
    MessageBoxView(std::string text, std::string caption, UINT style, int max_width);

    SIZE Size() const { return size_; }
    void Paint(gdi::Surface& surface) const;

    const std::vector<int>& Buttons() const { return answers_; }
    RECT ButtonRect(size_t index) const { return button_rects_[index]; }
    int Focused() const { return answers_[focus_]; }

    // Enter and Space answer with the focused button, Esc with a cancel,
    // Tab (back with `shift`) and the arrows move the focus.
    BoxOutcome Key(WPARAM vk, bool shift);
    // A button's mnemonic (Y for はい(&Y)) answers with it.
    BoxOutcome Character(char c);
    BoxOutcome ButtonPressed(POINT p);
    BoxOutcome ButtonReleased(POINT p);
    BoxOutcome PointerMoved(POINT p);
    // The window manager's close button, Alt+F4: the answer a cancel has,
    // if the box has one.
    std::optional<int> CancelAnswer() const;

private:
    int ButtonAt(POINT p) const;
    void Layout(int max_width);

    std::string text_;
    std::string caption_;
    UINT style_;
    HICON icon_ = 0;
    std::vector<int> answers_;
    std::vector<RECT> button_rects_;
    size_t focus_ = 0;
    int default_ = 0;          // the index of the thick-framed button
    std::optional<size_t> pressing_;  // the button the mouse went down on
    bool pressed_look_ = false;       // and it is still under the mouse
    RECT caption_rect_{};
    RECT icon_rect_{};
    RECT text_rect_{};
    SIZE size_{};
};

// The label of a message box button (code page 932).
std::string MessageBoxButtonLabel(int answer);

}  // namespace win16::x11
