// Keys from the server, handed to USER as virtual keys with their scan
// codes, and the characters they typed (through the input method) kept for
// TranslateMessage.
#include <X11/Xlib.h>

#include "backend/x11/keyboard_map.h"
#include "backend/x11/x11_presentation.h"
#include "kernel/cp932.h"
#include "user/input.h"

namespace win16::x11 {
namespace {

// Typed characters kept for TranslateMessage; a program that never
// translates its keys leaves no more than these.
constexpr size_t kTypedKept = 32;

}  // namespace

// The key's virtual key, scan code and flags to USER, which sends it where
// keys go; its characters wait for TranslateMessage.
void X11Presentation::HandleKey(XKeyEvent& e) {
    const auto it = windows_.find(e.window);
    HostWindow* host = it == windows_.end() ? nullptr : Host(it->second);
    const HWND over = it == windows_.end() ? 0 : it->second;
    const TypedKey typed = text_.Lookup(e, host != nullptr ? host->InputContext() : nullptr);
    const bool press = e.type == KeyPress;
    const WPARAM vk = VirtualKeyOf(typed.symbol);
    if (vk == 0) {
        // Text without a key: what an input method commits.
        if (press && !typed.text.empty()) {
            if (const std::optional<std::string> cp932 = TypeableText(typed.text)) user::CharacterInput(over, *cp932);
        }
        return;
    }
    KeyStroke stroke;
    stroke.keycode = e.keycode;
    stroke.extended = IsExtendedKey(typed.symbol);
    stroke.alt = (e.state & Mod1Mask) != 0 || (vk == VK_MENU && press);
    stroke.was_down = press && GetKeyState(static_cast<int>(vk)) < 0;
    stroke.release = !press;
    const LPARAM lparam = KeyLParam(stroke);
    if (user::KeyTarget(over) == 0) return;
    user::KeyInput(over, vk, lparam, press, (e.state & Mod1Mask) != 0);
    if (press && !typed.text.empty() && vk != VK_DELETE) RememberTyped(vk, lparam, typed.text);
}

// Code page 932 that spells `utf8`; a beep and nothing when it cannot: such
// a character cannot be typed.
std::optional<std::string> X11Presentation::TypeableText(const std::string& utf8) {
    std::optional<std::string> cp932 = cp932::FromUtf8(utf8);
    if (!cp932) Beep(MB_OK);
    return cp932;
}

// A key's characters wait for TranslateMessage to ask for them.
void X11Presentation::RememberTyped(WPARAM vk, LPARAM lparam, const std::string& utf8) {
    std::optional<std::string> cp932 = TypeableText(utf8);
    if (!cp932) return;
    typed_.push_back(Typed{vk, lparam, std::move(*cp932)});
    while (typed_.size() > kTypedKept) typed_.pop_front();
}

void X11Presentation::TextCaretMoved(HWND hwnd, std::optional<user::TextCaret> caret) {
    if (!caret) {
        carets_.erase(hwnd);
        return;
    }
    const auto known = carets_.find(hwnd);
    if (known != carets_.end() && known->second.baseline.x == caret->baseline.x &&
        known->second.baseline.y == caret->baseline.y && known->second.font_height == caret->font_height) {
        return;
    }
    carets_[hwnd] = *caret;
    FollowCaret(hwnd);
}

// A window that takes typing is given an input context once the method
// has been opened, which is asked for the first time one is shown; for a
// window whose text field has the keyboard the method is told where its
// caret is, and a context that showed composition elsewhere is replaced.
void X11Presentation::FollowCaret(HWND hwnd) {
    HostWindow* host = Host(hwnd);
    if (x_->Dead() || host == nullptr || !host->Hints().takes_focus) return;
    if (!text_.Tried()) {
        text_.OpenWhenIdle();
        return;
    }
    std::optional<CompositionSpot> spot;
    if (const auto caret = carets_.find(hwnd); caret != carets_.end()) {
        const user::TextCaret& c = caret->second;
        spot = CompositionSpot{XPoint{static_cast<short>(mapping_.ToDevice(c.baseline.x)),
                                      static_cast<short>(mapping_.ToDevice(c.baseline.y))},
                               mapping_.ToDevice(c.font_height)};
    }
    if (host->InputContext() != nullptr && (!spot || text_.MoveSpot(host->InputContext(), *spot))) return;
    host->AdoptInputContext(text_.ContextFor(host->Id(), spot));
    if (host->InputContext() != nullptr && x_focus_ == host->Id()) XSetICFocus(host->InputContext());
}

std::string X11Presentation::KeyCharacters(const MSG& key_message) {
    for (auto it = typed_.begin(); it != typed_.end(); ++it) {
        if (it->vk == key_message.wParam && it->lparam == key_message.lParam) {
            std::string text = std::move(it->cp932);
            typed_.erase(typed_.begin(), it + 1);
            return text;
        }
    }
    // A key message that did not come from the keyboard (a test, another
    // program) types what a plain keyboard would.
    return user::PlainKeyCharacters(key_message.wParam);
}

}  // namespace win16::x11
