// What a key types: through the X input method where there is one (so
// that Japanese typed with it arrives), else the keyboard map. The method
// is opened when the first window that takes typing has been shown, once
// the loop is idle, so that no window's first pixels wait for it (opening
// parses the locale's compose table); what is being composed shows over
// the caret of the text field that has the keyboard, sized to its font.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "backend/x11/retry_timer.h"
#include "backend/x11/x11_connection.h"

namespace win16::x11 {

struct TypedKey {
    KeySym symbol = NoSymbol;  // the key's symbol at level 0 (unshifted)
    std::string text;          // UTF-8; empty when it types nothing
};

// Where composition shows, in the window's device pixels.
struct CompositionSpot {
    XPoint baseline{};
    int font_height = 0;
};

class TextInput {
public:
    // `opened` is called once the method has been tried, found or not.
    TextInput(X11Connection& x, std::function<void()> opened);
    ~TextInput();
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    bool Tried() const { return tried_; }
    // Opens the method the next time the loop waits.
    void OpenWhenIdle();
    // An input context for `window` (nullptr when the input method cannot
    // be had: the keyboard map serves then): composition shows over `spot`
    // when a text field has its caret there, else in the method's own place.
    XIC ContextFor(Window window, const std::optional<CompositionSpot>& spot);
    // Moves the spot of a context made with one; false for a context that
    // shows composition elsewhere though the method could show it there.
    bool MoveSpot(XIC context, const CompositionSpot& spot);
    TypedKey Lookup(XKeyEvent& event, XIC context);

private:
    void OpenMethod();
    void ChooseStyles();
    XFontSet FontSetFor(int height);

    X11Connection& x_;
    std::function<void()> opened_;
    RetryTimer idle_;
    XIM method_ = nullptr;
    bool tried_ = false;
    struct Styles {
        XIMStyle at_caret = 0;   // for a text field's caret
        XIMStyle elsewhere = 0;  // for a window without one
    } styles_;
    std::map<int, XFontSet> font_sets_;  // by pixel height; nullptr where none could be made
};

}  // namespace win16::x11
