#include "user/headless/headless_presentation.h"

#include <algorithm>
#include <cstdio>

#include "gdi/surface.h"
#include "kernel/cp932.h"
#include "user/dialogs/message_box.h"
#include "user/input.h"
#include "user/menus/popup_menu.h"
#include "user/windows/context.h"

namespace win16::user {

namespace {

constexpr int kTitleCharWidth = 6;  // half-width; a double-byte character is two
constexpr int kTitleHeight = 14;

// A click as a user makes it: a press and a release in the middle of `r`
// (screen coordinates) of the top-level window `top`.
void ClickIn(HWND top, const RECT& r) {
    const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    const uint32_t now = GetTickCount();
    PointerState held;
    held.left = true;
    Ctx().mouse.Button(top, middle, MouseButton::kLeft, true, now, held);
    Ctx().mouse.Button(top, middle, MouseButton::kLeft, false, now, PointerState{});
}

void PressKey(HWND hwnd, WPARAM vk) {
    PostInput(hwnd, WM_KEYDOWN, vk, 1, POINT{});
    PostInput(hwnd, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001), POINT{});
}

}  // namespace

HeadlessPresentation::HeadlessPresentation(ScreenSize screen) : screen_(screen) {}

ScreenSize HeadlessPresentation::IconTitleSize(std::string_view text) const {
    return ScreenSize{static_cast<int>(text.size()) * kTitleCharWidth + 4, kTitleHeight};
}

std::string HeadlessPresentation::KeyCharacters(const MSG& key_message) { return PlainKeyCharacters(key_message.wParam); }

void HeadlessPresentation::PressButton(HWND box, int answer) {
    const HWND button = GetDlgItem(box, answer);
    if (button == 0) return;
    RECT r;
    GetWindowRect(button, &r);
    ClickIn(box, r);
}

void HeadlessPresentation::ChooseItem(HWND menu_window, HMENU menu, UINT command) {
    const std::optional<RECT> item = command != 0 ? OpenMenuItemRect(command) : std::nullopt;
    if (item) ClickIn(menu_window, *item);
    const UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
    const bool chosen = item && state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED | MF_POPUP));
    if (!chosen) PressKey(menu_window, VK_ESCAPE);
}

std::optional<int> HeadlessPresentation::AnswerFor(const MessageBoxRequest& request) {
    return DefaultAnswer(request.style);
}

void HeadlessPresentation::MessageBoxOpened(HWND box, const MessageBoxRequest& request) {
    if (print_boxes_) {
        std::fprintf(stderr, "%s: %s\n", cp932::ToUtf8(request.caption).c_str(), cp932::ToUtf8(request.text).c_str());
        std::fflush(stderr);
    }
    if (const std::optional<int> answer = AnswerFor(request)) PressButton(box, *answer);
}

void HeadlessPresentation::MenuOpened(HWND menu_window, const MenuRequest& request) {
    open_menus_.push_back(menu_window);
    if (const std::optional<UINT> choice = ChoiceFor(request)) ChooseItem(menu_window, request.menu, *choice);
}

void HeadlessPresentation::MenuClosed(HWND menu_window, UINT) { std::erase(open_menus_, menu_window); }

// A move that holds the pointer goes from the press by as much as DragTo
// has the window move, and the button comes up there; without a place, it
// comes up where it went down: a click, which on an icon opens its menu. A
// move from the keyboard is left with Esc.
void HeadlessPresentation::HoldPointer(HWND hwnd) {
    if (!open_menus_.empty() && open_menus_.back() == hwnd) return;
    const PressRecord press = Ctx().mouse.LastLeftPress();
    if (!(GetKeyState(VK_LBUTTON) < 0) || press.window == 0 || press.released) {
        PressKey(hwnd, VK_ESCAPE);
        return;
    }
    POINT to = press.screen;
    if (const std::optional<POINT> origin = DragTo(hwnd)) {
        RECT r;
        GetWindowRect(hwnd, &r);
        to = POINT{press.screen.x + origin->x - r.left, press.screen.y + origin->y - r.top};
    }
    PointerState held;
    held.left = true;
    Ctx().mouse.Motion(hwnd, to, held);
    Ctx().mouse.Button(hwnd, to, MouseButton::kLeft, false, GetTickCount(), PointerState{});
}

}  // namespace win16::user
