#include "backend/x11/text_input.h"

#include <X11/Xutil.h>

#include <clocale>
#include <cstring>
#include <vector>

namespace win16::x11 {
namespace {

// Latin-1 bytes, as the plain keyboard lookup gives them, in UTF-8.
std::string Latin1ToUtf8(const char* bytes, int length) {
    std::string out;
    for (int i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool IsPlainLocale(const char* name) {
    return name == nullptr || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
}

}  // namespace

TextInput::~TextInput() {
    if (method_ != nullptr && !x_.Dead()) XCloseIM(method_);
}

// An input method needs a locale that can spell what it sends; with none
// set at all, the UTF-8 flavour of the C locale stands in. Only the
// character type category changes, so nothing else of the program notices.
void TextInput::OpenMethod() {
    tried_ = true;
    if (IsPlainLocale(std::setlocale(LC_CTYPE, nullptr))) {
        if (IsPlainLocale(std::setlocale(LC_CTYPE, ""))) std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    if (!XSupportsLocale()) return;
    XSetLocaleModifiers("");
    method_ = XOpenIM(x_.Dpy(), nullptr, nullptr, nullptr);
}

XIC TextInput::ContextFor(Window window) {
    if (x_.Dead()) return nullptr;
    if (!tried_) OpenMethod();
    if (method_ == nullptr) return nullptr;
    // Pre-edit in the input method's own window, which every method offers.
    XIC context = XCreateIC(method_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, window,
                            XNFocusWindow, window, nullptr);
    if (context == nullptr) {
        context = XCreateIC(method_, XNInputStyle, XIMPreeditNone | XIMStatusNone, XNClientWindow, window, XNFocusWindow,
                            window, nullptr);
    }
    if (context != nullptr) {
        long wanted = 0;
        if (XGetICValues(context, XNFilterEvents, &wanted, nullptr) == nullptr && wanted != 0) {
            XWindowAttributes attributes{};
            XGetWindowAttributes(x_.Dpy(), window, &attributes);
            XSelectInput(x_.Dpy(), window, attributes.your_event_mask | wanted);
        }
    }
    return context;
}

TypedKey TextInput::Lookup(XKeyEvent& event, XIC context) {
    TypedKey typed;
    typed.symbol = XLookupKeysym(&event, 0);
    if (event.type != KeyPress) return typed;
    std::vector<char> buffer(64);
    KeySym ignored = NoSymbol;
    if (context != nullptr) {
        Status status = 0;
        int length = Xutf8LookupString(context, &event, buffer.data(), static_cast<int>(buffer.size()), &ignored, &status);
        if (status == XBufferOverflow) {
            buffer.resize(static_cast<size_t>(length) + 1);
            length = Xutf8LookupString(context, &event, buffer.data(), static_cast<int>(buffer.size()), &ignored, &status);
        }
        if ((status == XLookupChars || status == XLookupBoth) && length > 0) typed.text.assign(buffer.data(), length);
        return typed;
    }
    const int length = XLookupString(&event, buffer.data(), static_cast<int>(buffer.size()), &ignored, nullptr);
    if (length > 0) typed.text = Latin1ToUtf8(buffer.data(), length);
    return typed;
}

}  // namespace win16::x11
