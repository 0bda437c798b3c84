/*
 * Moves a window by mouse or arrow keys, showing a preview and setting the real position only at
 * the end. TrackMove takes the starting point from the recorded press or the cursor, then runs a
 * modal loop that feeds input through TakeInput to FollowMouse and FollowKey. These record
 * progress in one Move, and any state but kTracking ends the loop. Finish then sets the new place,
 * treats the press as a click, or puts the preview back. When the host takes over the move,
 * TrackMove returns before the loop and Finish.
 */
#include "user/frame/move_loop.h"

#include <cstdlib>

#include "user/windows/context.h"
#include "user/dialogs/modal_loop.h"
#include "user/windows/window_ops.h"

namespace win16::user {
namespace {

constexpr int kKeyStep = 8;

// The loop runs while the state is kTracking. kClicked is a press let go without leaving the
// slack, kCancelled a move that must leave the window where it was.
enum class MoveState { kTracking, kMoved, kClicked, kCancelled };

struct Move {
    HWND hwnd = 0;
    bool by_mouse = false;
    POINT start{};          // where the pointer was when the move began
    POINT window_origin{};  // the window's place then
    POINT origin{};         // and where it is shown now
    // Once set it stays set, so the slack no longer applies and the window can be dragged back to
    // its very start.
    bool dragging = false;
    bool title_hidden = false;
    MoveState state = MoveState::kTracking;
};

// An icon's title stays behind while the icon is dragged, and comes back
// beneath it where it lands.
void ShowTitle(Move& move, bool shown) {
    const Window* w = FindWindowObject(move.hwnd);
    // The last test ends the call when the title is already in the state asked for. A title window
    // that is not visible is left alone.
    if (w == nullptr || w->icon_title == 0 || !IsWindowVisible(w->icon_title) || move.title_hidden == !shown) return;
    move.title_hidden = !shown;
    Screen().PreviewShown(w->icon_title, shown);
}

void ShowAt(Move& move, POINT origin) {
    move.origin = origin;
    if (!move.dragging) ShowTitle(move, false);
    move.dragging = true;
    Screen().PreviewPlace(move.hwnd, origin);
}

void Follow(Move& move, POINT screen) {
    const POINT d{screen.x - move.start.x, screen.y - move.start.y};
    if (!move.dragging) {
        const int slack = GetSystemMetrics(SM_CXDOUBLECLK);
        // Small shakes of the hand are no drag: with a slack of 4, a pointer going from x 100 to
        // 104 moves nothing, and at 105 the window follows by the full 5 pixels.
        if (std::abs(d.x) <= slack && std::abs(d.y) <= slack) return;
    }
    ShowAt(move, POINT{move.window_origin.x + d.x, move.window_origin.y + d.y});
}

void Release(Move& move, POINT screen) {
    // The release point is followed first, so a quick drag counts even if no move message came
    // before the release.
    Follow(move, screen);
    move.state = move.dragging ? MoveState::kMoved : MoveState::kClicked;
}

void FollowMouse(Move& move, const MSG& message) {
    switch (message.message) {
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
            if (move.by_mouse) Follow(move, ScreenPointOf(message));
            break;
        case WM_LBUTTONUP:
        case WM_NCLBUTTONUP:
            if (move.by_mouse) Release(move, ScreenPointOf(message));
            break;
        case WM_LBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
            // In a keyboard move a button press ends it as Enter does: the place reached is kept,
            // and without a step so far the move is cancelled.
            if (!move.by_mouse) move.state = move.dragging ? MoveState::kMoved : MoveState::kCancelled;
            break;
        default:
            break;
    }
}

void FollowKey(Move& move, WPARAM vk) {
    if (vk == VK_ESCAPE) {
        move.state = MoveState::kCancelled;
    } else if (vk == VK_RETURN && !move.by_mouse) {
        move.state = move.dragging ? MoveState::kMoved : MoveState::kCancelled;
    } else if (const std::optional<POINT> step = ArrowStep(vk); step && !move.by_mouse) {
        // Each step starts from the place shown now, and no slack applies: the first arrow key
        // already counts as dragging.
        ShowAt(move, POINT{move.origin.x + step->x, move.origin.y + step->y});
    }
}

// The move takes every mouse message and key while it lasts.
bool TakeInput(Move& move, const MSG& message) {
    return TakeTrackingInput(
        message, [&](const MSG& m) { FollowMouse(move, m); }, [&](WPARAM vk) { FollowKey(move, vk); });
}

void Finish(Move& move, POINT screen_point) {
    if (!IsWindow(move.hwnd)) return;
    switch (move.state) {
        case MoveState::kMoved:
            // Only now does the window itself move; until here just the preview did.
            SetWindowPos(move.hwnd, 0, move.origin.x, move.origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        case MoveState::kClicked:
            ShowTitle(move, true);
            // A click on an icon asks for its system menu, after its title is back; on an ordinary
            // caption a click does nothing more.
            if (IsIconic(move.hwnd)) {
                SendMessage(move.hwnd, WM_SYSCOMMAND, SC_MOUSEMENU | HTCAPTION, MAKELPARAM(screen_point.x, screen_point.y));
            }
            return;
        case MoveState::kTracking:
        case MoveState::kCancelled:
            if (move.dragging) Screen().PreviewPlace(move.hwnd, move.window_origin);
            break;
    }
    // Comes last, when the window is at its final place.
    ShowTitle(move, true);
}

}  // namespace

// The press may have hit a child of the window, or the title of its icon, which passes its clicks
// on to the icon's window.
bool PressOf(HWND hwnd, const PressRecord& press) {
    if (press.window == 0) return false;
    if (TopLevelOf(press.window) == hwnd) return true;
    return IsIconTitleWindow(press.window) && GetParent(press.window) == hwnd;
}

POINT ScreenPointOf(const MSG& message) {
    // The halves are signed: 0xFFFE is -2, a point left of or above the origin, not 65534.
    POINT p{static_cast<SHORT>(LOWORD(message.lParam)), static_cast<SHORT>(HIWORD(message.lParam))};
    const bool client = message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST;
    // Client mouse messages carry client coordinates, non-client ones already carry screen
    // coordinates.
    if (client) ClientToScreen(message.hwnd, &p);
    return p;
}

std::optional<POINT> ArrowStep(WPARAM vk) {
    switch (vk) {
        case VK_LEFT: return POINT{-kKeyStep, 0};
        case VK_RIGHT: return POINT{kKeyStep, 0};
        case VK_UP: return POINT{0, -kKeyStep};
        case VK_DOWN: return POINT{0, kKeyStep};
        default: return std::nullopt;
    }
}

bool TakeTrackingInput(const MSG& message, const std::function<void(const MSG&)>& mouse,
                       const std::function<void(WPARAM)>& key) {
    const UINT m = message.message;
    if (IsMouseMessage(m)) {
        mouse(message);
        return true;
    }
    if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) key(message.wParam);
    // Key releases and characters are taken as well, without a call to `key`, so none of them
    // reaches the program during the tracking.
    return m >= WM_KEYFIRST && m <= WM_KEYLAST;
}

bool IsMouseMessage(UINT m) {
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}

void TrackMove(HWND hwnd, UINT command, POINT screen_point) {
    Move move;
    move.hwnd = hwnd;
    // The low four bits of the command carry the hit code: 0xF012 is SC_MOVE begun on the caption,
    // plain 0xF010 a move by keyboard.
    move.by_mouse = (command & 0x000F) == HTCAPTION;
    RECT rect;
    GetWindowRect(hwnd, &rect);
    move.window_origin = move.origin = POINT{rect.left, rect.top};
    const PressRecord press = Ctx().mouse.LastLeftPress();
    if (!move.by_mouse) {
        GetCursorPos(&move.start);
    } else if (!PressOf(hwnd, press)) {
        // Asked to move without a press to follow: a click it is.
        move.state = MoveState::kClicked;
    } else {
        move.start = press.screen;
        // The button came up before the program got round to the press.
        if (press.released) Release(move, press.release_screen);
    }
    // The host is asked only while the button is still down on a window that is not an icon;
    // clicks, finished drags and keyboard moves are handled here.
    if (move.state == MoveState::kTracking && move.by_mouse && !IsIconic(hwnd) && Screen().MoveByHost(hwnd)) return;
    if (move.state == MoveState::kTracking) {
        SetCapture(hwnd);
        Screen().HoldPointer(hwnd);
        RunModalLoop([&] { return move.state != MoveState::kTracking || !IsWindow(hwnd); },
                     [&](MSG& message) { return TakeInput(move, message); });
        Screen().ReleasePointer();
        // The capture is given back only if it is still this window's, since another may have
        // taken it during the loop.
        if (GetCapture() == hwnd) ReleaseCapture();
        // The loop ended with nothing decided, so the move counts as cancelled.
        if (move.state == MoveState::kTracking) move.state = MoveState::kCancelled;
    }
    Finish(move, screen_point);
}

}  // namespace win16::user
