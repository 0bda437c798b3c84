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

// The styles asked for, best first: for a text field the pre-edit over its
// caret, as an xterm asks for it; else, and for a window without one, in
// the method's own window; else none.
constexpr XIMStyle kStyles[] = {XIMPreeditPosition | XIMStatusNothing, XIMPreeditPosition | XIMStatusNone,
                                XIMPreeditNothing | XIMStatusNothing, XIMPreeditNone | XIMStatusNone};

TextInput::TextInput(X11Connection& x, std::function<void()> opened)
    : x_(x), opened_(std::move(opened)), idle_([this] { OpenMethod(); }) {}

TextInput::~TextInput() {
    if (x_.Dead()) return;
    if (method_ != nullptr) XCloseIM(method_);
    for (const auto& [height, set] : font_sets_) {
        if (set != nullptr) XFreeFontSet(x_.Dpy(), set);
    }
}

void TextInput::OpenWhenIdle() {
    if (!tried_) idle_.Arm(std::chrono::milliseconds(1));
}

// An input method needs a locale that can spell what it sends; with none
// set at all, the UTF-8 flavour of the C locale stands in. Only the
// character type category changes, so nothing else of the program notices.
void TextInput::OpenMethod() {
    if (tried_ || x_.Dead()) return;
    tried_ = true;
    if (IsPlainLocale(std::setlocale(LC_CTYPE, nullptr))) {
        if (IsPlainLocale(std::setlocale(LC_CTYPE, ""))) std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    if (XSupportsLocale()) {
        XSetLocaleModifiers("");
        method_ = XOpenIM(x_.Dpy(), nullptr, nullptr, nullptr);
        if (method_ != nullptr) ChooseStyles();
    }
    opened_();
}

// The best style the method offers, once, for a text field's caret and for
// a window without one.
void TextInput::ChooseStyles() {
    XIMStyles* offered = nullptr;
    if (XGetIMValues(method_, XNQueryInputStyle, &offered, nullptr) != nullptr || offered == nullptr) return;
    auto best = [offered](bool over_the_spot) -> XIMStyle {
        for (XIMStyle style : kStyles) {
            if ((style & XIMPreeditPosition) && !over_the_spot) continue;
            for (unsigned short i = 0; i < offered->count_styles; ++i) {
                if (offered->supported_styles[i] == style) return style;
            }
        }
        return 0;
    };
    styles_ = Styles{best(true), best(false)};
    XFree(offered);
}

// The method draws the pre-edit over the caret in a font of the field's
// height, from whatever the server has for the locale's character sets.
XFontSet TextInput::FontSetFor(int height) {
    const auto known = font_sets_.find(height);
    if (known != font_sets_.end()) return known->second;
    const std::string pattern = "-*-*-medium-r-normal--" + std::to_string(height) + "-*-*-*-*-*-*-*,-*-*-*-*-*--" +
                                std::to_string(height) + "-*-*-*-*-*-*-*,*";
    char** missing = nullptr;
    int missing_count = 0;
    char* fallback = nullptr;
    XFontSet set = XCreateFontSet(x_.Dpy(), pattern.c_str(), &missing, &missing_count, &fallback);
    if (missing != nullptr) XFreeStringList(missing);
    font_sets_[height] = set;
    return set;
}

XIC TextInput::ContextFor(Window window, const std::optional<CompositionSpot>& spot) {
    if (x_.Dead() || method_ == nullptr) return nullptr;
    const XIMStyle style = spot ? styles_.at_caret : styles_.elsewhere;
    if (style == 0) return nullptr;
    XIC context = nullptr;
    if (style & XIMPreeditPosition) {
        XPoint at = spot->baseline;
        XFontSet font_set = FontSetFor(spot->font_height);
        XVaNestedList preedit = font_set != nullptr
                                    ? XVaCreateNestedList(0, XNSpotLocation, &at, XNFontSet, font_set, nullptr)
                                    : XVaCreateNestedList(0, XNSpotLocation, &at, nullptr);
        context = XCreateIC(method_, XNInputStyle, style, XNClientWindow, window, XNFocusWindow, window,
                            XNPreeditAttributes, preedit, nullptr);
        XFree(preedit);
    } else {
        context = XCreateIC(method_, XNInputStyle, style, XNClientWindow, window, XNFocusWindow, window, nullptr);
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

bool TextInput::MoveSpot(XIC context, const CompositionSpot& spot) {
    XIMStyle style = 0;
    if (x_.Dead() || XGetICValues(context, XNInputStyle, &style, nullptr) != nullptr) return true;
    // A method that cannot show composition over the caret keeps the
    // context it has.
    if (!(style & XIMPreeditPosition)) return !(styles_.at_caret & XIMPreeditPosition);
    XPoint at = spot.baseline;
    XVaNestedList preedit = XVaCreateNestedList(0, XNSpotLocation, &at, nullptr);
    XSetICValues(context, XNPreeditAttributes, preedit, nullptr);
    XFree(preedit);
    return true;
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
