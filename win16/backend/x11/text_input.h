// What a key types: through the X input method where there is one (so
// that Japanese typed with it arrives), else the keyboard map. Opened on
// the first window that takes typing, not at start-up, so that a program
// that is never typed at pays nothing for it.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "backend/x11/x11_connection.h"

namespace win16::x11 {

struct TypedKey {
    KeySym symbol = NoSymbol;  // the key's symbol at level 0 (unshifted)
    std::string text;          // UTF-8; empty when it types nothing
};

class TextInput {
public:
    explicit TextInput(X11Connection& x) : x_(x) {}
    ~TextInput();
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    // An input context for a window that takes typing (nullptr when the
    // input method cannot be had: the keyboard map serves then).
    XIC ContextFor(Window window);
    TypedKey Lookup(XKeyEvent& event, XIC context);

private:
    void OpenMethod();

    X11Connection& x_;
    XIM method_ = nullptr;
    bool tried_ = false;
};

}  // namespace win16::x11
