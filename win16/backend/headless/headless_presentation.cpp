#include "backend/headless/headless_presentation.h"

#include <algorithm>
#include <cstdio>

#include "kernel/cp932.h"
#include "user/windows/context.h"
#include "user/input.h"
#include "user/menus/popup_menu.h"
#include "user/dialogs/message_box.h"

namespace win16::headless {

namespace {

constexpr int kTitleCharWidth = 6;  // half-width; a double-byte character is two
constexpr int kTitleHeight = 14;

// What a key types on a plain keyboard, for programs that read WM_CHAR.
std::string TypedBy(WPARAM vk) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
    if (vk >= 'A' && vk <= 'Z') {
        if (control) return std::string(1, static_cast<char>(vk - 'A' + 1));
        return std::string(1, static_cast<char>(shift != caps ? vk : vk - 'A' + 'a'));
    }
    if (control) return {};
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

// A click as a user makes it: a press and a release in the middle of `r`
// (screen coordinates) of the top-level window `top`.
void ClickIn(HWND top, const RECT& r) {
    const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    const uint32_t now = GetTickCount();
    user::PointerState held;
    held.left = true;
    user::Ctx().mouse.Button(top, middle, user::MouseButton::kLeft, true, now, held);
    user::Ctx().mouse.Button(top, middle, user::MouseButton::kLeft, false, now, user::PointerState{});
}

void PressButton(HWND box, int answer) {
    const HWND button = GetDlgItem(box, answer);
    if (button == 0) return;
    RECT r;
    GetWindowRect(button, &r);
    ClickIn(box, r);
}

void PressKey(HWND hwnd, WPARAM vk) {
    user::PostInput(hwnd, WM_KEYDOWN, vk, 1, POINT{});
    user::PostInput(hwnd, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001), POINT{});
}

// Clicks the item of the open menu; Esc leaves it when the item is not
// there or cannot be chosen (the click then left it open), or for 0.
void ChooseItem(HWND menu_window, HMENU menu, UINT command) {
    const std::optional<RECT> item = command != 0 ? user::OpenMenuItemRect(command) : std::nullopt;
    if (item) ClickIn(menu_window, *item);
    const UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
    const bool chosen = item && state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED | MF_POPUP));
    if (!chosen) PressKey(menu_window, VK_ESCAPE);
}

}  // namespace

HeadlessPresentation::HeadlessPresentation(user::ScreenSize screen) : screen_(screen) {}

void HeadlessPresentation::ScriptMessageBoxAnswer(int answer) { box_script_.push_back(Scripted{answer}); }

void HeadlessPresentation::HoldNextMessageBox() { box_script_.push_back(Scripted{std::nullopt}); }

void HeadlessPresentation::AnswerOpenMessageBox(int answer) {
    if (!open_boxes_.empty()) PressButton(open_boxes_.back().box, answer);
}

void HeadlessPresentation::ScriptMenuChoice(UINT command) { menu_script_.push_back(Scripted{static_cast<int>(command)}); }

void HeadlessPresentation::HoldNextMenu() { menu_script_.push_back(Scripted{std::nullopt}); }

void HeadlessPresentation::ChooseInOpenMenu(UINT command) {
    if (open_menus_.empty()) return;
    const OpenMenu& open = open_menus_.back();
    ChooseItem(open.window, menus_[open.record].menu, command);
}

void HeadlessPresentation::ScriptDrag(POINT to) { drags_.push_back(to); }

int HeadlessPresentation::Raises(HWND hwnd) const {
    const auto it = raises_.find(hwnd);
    return it == raises_.end() ? 0 : it->second;
}

int HeadlessPresentation::MenuRedraws(HWND hwnd) const {
    const auto it = menu_redraws_.find(hwnd);
    return it == menu_redraws_.end() ? 0 : it->second;
}

user::ScreenSize HeadlessPresentation::IconTitleSize(std::string_view text) const {
    return user::ScreenSize{static_cast<int>(text.size()) * kTitleCharWidth + 4, kTitleHeight};
}

void HeadlessPresentation::WindowCreated(HWND, const user::WindowLook&) {}

void HeadlessPresentation::WindowDestroyed(HWND hwnd) {
    raises_.erase(hwnd);
    menu_redraws_.erase(hwnd);
    shown_.erase(hwnd);
}

// Only the damage is copied, as a screen is only sent the damage.
void HeadlessPresentation::WindowPixelsChanged(HWND hwnd, const gdi::Surface& drawn, const RECT& damage) {
    if (!keep_shown_) return;
    std::unique_ptr<gdi::Surface>& shown = shown_[hwnd];
    if (!shown) shown = std::make_unique<gdi::Surface>(drawn.Width(), drawn.Height());
    if (shown->Width() != drawn.Width() || shown->Height() != drawn.Height()) shown->Resize(drawn.Width(), drawn.Height());
    for (int y = std::max<int>(damage.top, 0); y < std::min<int>(damage.bottom, drawn.Height()); ++y)
        for (int x = std::max<int>(damage.left, 0); x < std::min<int>(damage.right, drawn.Width()); ++x)
            shown->Row(y)[x] = drawn.At(x, y);
}

const gdi::Surface* HeadlessPresentation::ShownPixels(HWND hwnd) const {
    const auto it = shown_.find(hwnd);
    return it == shown_.end() ? nullptr : it->second.get();
}

void HeadlessPresentation::WindowChanged(HWND hwnd, user::WindowChange change, const user::WindowLook&) {
    if (change == user::WindowChange::kMenu) ++menu_redraws_[hwnd];
}

void HeadlessPresentation::WindowRaised(HWND hwnd, const user::WindowLook&) { ++raises_[hwnd]; }

std::string HeadlessPresentation::KeyCharacters(const MSG& key_message) { return TypedBy(key_message.wParam); }

// Unscripted, or scripted with an answer the box lacks, the box answers
// with its default button at once; held, it stays open for the test.
void HeadlessPresentation::MessageBoxOpened(HWND box, const user::MessageBoxRequest& request) {
    if (print_boxes_) {
        std::fprintf(stderr, "%s: %s\n", cp932::ToUtf8(request.caption).c_str(), cp932::ToUtf8(request.text).c_str());
        std::fflush(stderr);
    }
    boxes_.push_back(MessageBoxRecord{request.owner, request.text, request.caption, request.style, std::nullopt});
    open_boxes_.push_back(OpenBox{box, boxes_.size() - 1});
    std::optional<int> answer = user::DefaultAnswer(request.style);
    if (!box_script_.empty()) {
        const std::optional<int> scripted = box_script_.front().answer;
        box_script_.pop_front();
        const std::vector<int> buttons = user::MessageBoxButtons(request.style);
        if (!scripted || std::find(buttons.begin(), buttons.end(), *scripted) != buttons.end()) {
            answer = scripted;
        } else {
            std::fprintf(stderr, "headless: the box has no button %d; it answers its default\n", *scripted);
        }
    }
    if (answer) PressButton(box, *answer);
}

void HeadlessPresentation::MessageBoxClosed(HWND box, int answer) {
    const auto open = std::find_if(open_boxes_.begin(), open_boxes_.end(), [box](const OpenBox& o) { return o.box == box; });
    if (open == open_boxes_.end()) return;
    if (answer != 0) boxes_[open->record].answer = answer;
    open_boxes_.erase(open);
}

// Unscripted, a menu is left at once; held, it stays open for the test.
void HeadlessPresentation::MenuOpened(HWND menu_window, const user::MenuRequest& request) {
    menus_.push_back(MenuRecord{request.owner, request.menu, request.at, std::nullopt});
    open_menus_.push_back(OpenMenu{menu_window, menus_.size() - 1});
    std::optional<UINT> choice = 0u;
    if (!menu_script_.empty()) {
        const std::optional<int> scripted = menu_script_.front().answer;
        menu_script_.pop_front();
        choice = scripted ? std::optional<UINT>(static_cast<UINT>(*scripted)) : std::nullopt;
    }
    if (choice) ChooseItem(menu_window, request.menu, *choice);
}

void HeadlessPresentation::MenuClosed(HWND menu_window, UINT choice) {
    const auto open = std::find_if(open_menus_.begin(), open_menus_.end(), [menu_window](const OpenMenu& o) { return o.window == menu_window; });
    if (open == open_menus_.end()) return;
    menus_[open->record].choice = choice;
    open_menus_.erase(open);
}

// A move that holds the pointer gets the drag scripted for it: the pointer
// goes from the press by as much as the window is to move, and comes up
// there. Unscripted, the button comes up where it went down: a click, which
// on an icon opens its menu; a move from the keyboard is left with Esc.
void HeadlessPresentation::HoldPointer(HWND hwnd) {
    if (open_menus_.size() > 0 && open_menus_.back().window == hwnd) return;
    const user::PressRecord press = user::Ctx().mouse.LastLeftPress();
    if (!(GetKeyState(VK_LBUTTON) < 0) || press.window == 0 || press.released) {
        PressKey(hwnd, VK_ESCAPE);
        return;
    }
    POINT to = press.screen;
    if (!drags_.empty()) {
        RECT r;
        GetWindowRect(hwnd, &r);
        to = POINT{press.screen.x + drags_.front().x - r.left, press.screen.y + drags_.front().y - r.top};
        drags_.pop_front();
    }
    user::PointerState held;
    held.left = true;
    user::Ctx().mouse.Motion(hwnd, to, held);
    user::Ctx().mouse.Button(hwnd, to, user::MouseButton::kLeft, false, GetTickCount(), user::PointerState{});
}

void HeadlessPresentation::Beep(UINT alert) { beeps_.push_back(alert); }

}  // namespace win16::headless
