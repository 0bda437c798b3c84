// Keyboard and mouse input: the key state, the cursor, and TranslateMessage.
#include "user/windows/context.h"
#include "user/windows/window_ops.h"

namespace win16::user {
namespace {

bool IsKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

bool IsMouseMessage(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

// Bit 0x80 says the key is down, bit 0x01 is its toggle. From 0x00 a press gives 0x81, autorepeat
// leaves it there, the release gives 0x01, and the next press 0x80.
void TrackKey(InputState& input, UINT message, WPARAM vk) {
    BYTE& state = input.keys[vk & 0xFF];
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        if (!(state & 0x80)) state ^= 0x01;  // a fresh press toggles
        state |= 0x80;
    } else if (message == WM_KEYUP || message == WM_SYSKEYUP) {
        state &= static_cast<BYTE>(~0x80);
    }
}

// Buttons share the key table, so GetKeyState answers for them too. Presses in the client and
// non-client areas count alike, and the toggle bit is left alone.
void TrackButtons(InputState& input, UINT message) {
    auto set = [&](int vk, bool down) {
        input.keys[vk] = static_cast<BYTE>(down ? (input.keys[vk] | 0x80) : (input.keys[vk] & ~0x80));
    };
    switch (message) {
        case WM_LBUTTONDOWN: case WM_NCLBUTTONDOWN: set(VK_LBUTTON, true); break;
        case WM_LBUTTONUP: case WM_NCLBUTTONUP: set(VK_LBUTTON, false); break;
        case WM_RBUTTONDOWN: case WM_NCRBUTTONDOWN: set(VK_RBUTTON, true); break;
        case WM_RBUTTONUP: case WM_NCRBUTTONUP: set(VK_RBUTTON, false); break;
        default: break;
    }
}

}  // namespace

// The state changes when input is posted, not when the program reads it, so GetKeyState can run
// ahead of messages still queued. The cursor has to be set before PostMessage, which stamps the
// message with it.
BOOL PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, POINT screen_point) {
    InputState& input = Ctx().input;
    if (IsKeyMessage(message)) TrackKey(input, message, wParam);
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) Ctx().mouse.ForgetClicks();
    if (IsMouseMessage(message)) {
        input.cursor = screen_point;
        TrackButtons(input, message);
    }
    return PostMessage(hwnd, message, wParam, lParam);
}

BOOL PostWheel(HWND under, int distance, POINT screen_point) {
    const HWND focus = GetFocus();
    Ctx().input.cursor = screen_point;
    // The wheel follows the focus, and the window under the pointer gets it only when nothing has
    // the focus.
    return PostMessage(focus != 0 ? focus : under, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<int16_t>(distance)),
                       MAKELPARAM(screen_point.x, screen_point.y));
}

bool ButtonInputWaiting() {
    const auto any_window = [](HWND) { return true; };
    MessageQueue& queue = Ctx().queue;
    // The last argument is false, so this only looks and the messages stay queued. Client and
    // non-client buttons have separate ranges; plain mouse moves lie outside both.
    return queue.TakePosted(MessageFilter{0, WM_LBUTTONDOWN, WM_MBUTTONDBLCLK}, any_window, false) ||
           queue.TakePosted(MessageFilter{0, WM_NCLBUTTONDOWN, WM_NCMBUTTONDBLCLK}, any_window, false);
}

void CloseRequested(HWND hwnd) {
    // Posted as a system command, so the window's own procedure decides whether to close. A
    // disabled window, such as one behind a modal dialog, is not asked.
    if (IsLocalWindow(hwnd) && IsWindowEnabled(hwnd)) PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// Tries the focus, then the active window, then the one under the pointer. Gives 0 when there is
// none or its top-level window is disabled, and the callers then drop the key.
HWND KeyTarget(HWND over) {
    HWND target = GetFocus();
    if (target == 0) target = GetActiveWindow();
    if (target == 0) target = over;
    if (target == 0 || !IsWindowEnabled(TopLevelOf(target))) return 0;
    return target;
}

void KeyInput(HWND over, WPARAM vk, LPARAM lparam, bool press, bool alt) {
    const HWND target = KeyTarget(over);
    if (target == 0) return;
    // Alt combinations, Alt itself, F10, and any key while no window has the focus go out as the
    // WM_SYS messages.
    const bool system = alt || vk == VK_MENU || vk == VK_F10 || GetFocus() == 0;
    const UINT message = press ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    POINT cursor{};
    GetCursorPos(&cursor);
    PostInput(target, message, vk, lparam, cursor);
    // Told here, where Shift's state is the key's own: by the time the
    // program reads the F10, Shift may be up again.
    if (press && (vk == VK_APPS || (vk == VK_F10 && GetKeyState(VK_SHIFT) < 0))) {
        // An lParam of all ones in place of a point tells the program that the menu was asked for
        // by keyboard.
        PostMessage(target, WM_CONTEXTMENU, target, static_cast<LPARAM>(0xFFFFFFFF));
    }
}

// Relies on the key state that TrackKey keeps, so the modifiers must have gone through PostInput
// first. An empty result means the key has no character here.
std::string PlainKeyCharacters(WPARAM vk) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
    if (vk >= 'A' && vk <= 'Z') {
        // Control makes the control codes: Ctrl+A gives 1, Ctrl+Z gives 26.
        if (control) return std::string(1, static_cast<char>(vk - 'A' + 1));
        // Shift and Caps Lock cancel each other: just one of them gives a capital, both or neither
        // a small letter.
        return std::string(1, static_cast<char>(shift != caps ? vk : vk - 'A' + 'a'));
    }
    // Past the letters nothing has a character while Control is down, not even Enter or Tab.
    if (control) return {};
    // A digit with Shift falls through to the empty default, as its sign depends on the keyboard
    // layout.
    if (vk >= '0' && vk <= '9' && !shift) return std::string(1, static_cast<char>(vk));
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return std::string(1, static_cast<char>('0' + vk - VK_NUMPAD0));
    switch (vk) {
        case VK_SPACE: return " ";
        case VK_RETURN: return "\r";
        case VK_BACK: return "\b";
        case VK_TAB: return "\t";
        case VK_ESCAPE: return "\x1B";
        default: return {};
    }
}

void CharacterInput(HWND over, std::string_view cp932) {
    const HWND target = KeyTarget(over);
    if (target == 0) return;
    // Each byte becomes its own WM_CHAR with a repeat count of 1. The cast to BYTE keeps bytes
    // from 0x80 up from turning negative where char is signed.
    for (const char c : cp932) PostMessage(target, WM_CHAR, static_cast<BYTE>(c), 1);
}

}  // namespace win16::user

using namespace win16::user;

BOOL TranslateMessage(const MSG* lpmsg) {
    // Key releases and all other messages make no characters. The characters are posted, so they
    // line up behind what is already queued.
    if (lpmsg == nullptr || (lpmsg->message != WM_KEYDOWN && lpmsg->message != WM_SYSKEYDOWN)) return FALSE;
    const std::string characters = Screen().KeyCharacters(*lpmsg);
    const UINT message = lpmsg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // A double-byte character arrives as its two bytes, lead byte first.
    for (const char c : characters) {
        PostMessage(lpmsg->hwnd, message, static_cast<BYTE>(c), lpmsg->lParam);
    }
    return characters.empty() ? FALSE : TRUE;
}

SHORT GetKeyState(int vkey) {
    const BYTE state = Ctx().input.keys[static_cast<size_t>(vkey) & 0xFF];
    // Bit 0x8000 makes the SHORT negative, hence the tests for < 0 elsewhere; a stored 0x81 comes
    // back as 0x8001.
    return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

void GetCursorPos(LPPOINT lppt) {
    if (lppt != nullptr) *lppt = Ctx().input.cursor;
}

// Only the recorded position changes; no mouse message is posted.
void SetCursorPos(int x, int y) { Ctx().input.cursor = POINT{x, y}; }
