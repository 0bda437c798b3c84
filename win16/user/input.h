// The input side of the queue: the cursor, the keys held down, and the time
// and place of the last message retrieved. The presentation backend (and a
// test acting as the user) hands input in here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "win16/gdi.h"
#include "win16/user.h"

namespace win16::user {

struct InputState {
    POINT cursor{};
    std::array<BYTE, 256> keys{};  // bit 7: down, bit 0: toggled
    LONG message_time = 0;
    DWORD message_pos = 0;
};

// Posts a keyboard or mouse message as the user's input: stamps it with
// the time and the cursor (a mouse message's point, screen coordinates, in
// `screen_point`), and keeps the key state that GetKeyState reports.
BOOL PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, POINT screen_point);

// Whether a button press or release is still waiting to be taken. Buttons
// reach the program one at a time, as from Windows' system queue: a
// backend holds the next one back meanwhile, so that a menu or a move that
// the last one started sees the next itself.
bool ButtonInputWaiting();

enum class MouseButton { kLeft, kMiddle, kRight };

struct PointerState {
    bool shift = false;
    bool control = false;
    bool left = false;  // buttons held, after this event
    bool middle = false;
    bool right = false;
};

// A press or release of a button, or a move of the pointer, over `top`,
// the top-level window whose host window the pointer is in: `screen` in
// Windows' screen coordinates, `time_ms` the event's time (for double
// clicks). USER routes it as Windows did (user/windows/mouse_router.h).
void PointerButton(HWND top, POINT screen, MouseButton button, bool down, uint32_t time_ms, const PointerState& state);
void PointerMoved(HWND top, POINT screen, const PointerState& state);

// The host (a window manager) gave a top-level window the keyboard: it
// becomes the active window, or, disabled, brings forward the modal dialog
// or box that disabled it.
void ActivatedByHost(HWND hwnd);
// The host moved a top-level window to `origin` (screen coordinates), and
// sized it when `size` says: USER places it there, neither raising nor
// activating it.
void PlacedByHost(HWND hwnd, POINT origin, std::optional<SIZE> size);

// The screen has gone for good (the X server ended), as the backend that
// showed it reports: USER goes on headless with its windows as they are,
// every open message box answers with its default button, the program's
// windows are closed as if the user had closed them (so that it saves what
// it keeps), and its loop is told to end. The backend is called no more
// after this, and is kept until USER stops; a second report changes
// nothing.
void ScreenGone();

// The host's close button (the window manager's): the window's Close, as
// its system menu has it, unless the window is disabled.
void CloseRequested(HWND hwnd);

// Where keys go, as in Windows: to the focus, or as system keys to the
// active window when nothing has the focus; `over` (the window the host
// reported the key in) when neither is there. 0 when that window's
// top-level window is disabled.
HWND KeyTarget(HWND over);
// A key pressed or released, as a backend reports it: `lparam` carries the
// repeat count, scan code and flags, `alt` says Alt is held. It goes to
// KeyTarget as WM_KEYDOWN or its kin; Alt, F10 and a key without a focus
// are system keys.
void KeyInput(HWND over, WPARAM vk, LPARAM lparam, bool press, bool alt);
// The host's keyboard came to this program or went to another: the active
// window's caption is drawn active only while the program has it.
void KeyboardHeld(bool held);

// What a key types on a plain keyboard (code page 932; empty for none),
// with the Shift, Ctrl and Caps Lock that GetKeyState reports: for a key
// message that came from no keyboard the host knows (a headless run, a
// test, another program).
std::string PlainKeyCharacters(WPARAM vk);

// Characters typed without a key (an input method's), code page 932: a
// WM_CHAR for each byte, lead byte first, to KeyTarget.
void CharacterInput(HWND over, std::string_view cp932);

// A turn of the mouse wheel over `under` by `distance` (WHEEL_DELTA a
// notch, positive away from the user): WM_MOUSEWHEEL to the focus window,
// or to `under` when no window has the focus.
BOOL PostWheel(HWND under, int distance, POINT screen_point);

}  // namespace win16::user
