/*
 * Plays the user for headless USER from queues that a test fills in advance: each box, menu or
 * drag takes the next step of its own queue. An opened box or menu gets a lasting record and an
 * entry in a list of open ones, which points to the record by index; closing writes the outcome
 * and drops the entry. When a box or menu queue is empty the base class decides. Raises, menu
 * redraws and shown pixels are kept per window, only until that window is destroyed.
 */
#include "testing/scripted_presentation.h"

#include <algorithm>
#include <cstdio>

#include "user/dialogs/message_box.h"
#include "user/windows/context.h"

namespace win16::testing {

namespace {

// Searches by window instead of taking the last entry, so boxes or menus may close in any order.
// An unknown window gives end(), which callers must test before using the result.
template <typename Records>
auto OpenOf(Records& open, HWND window) {
    return std::find_if(open.begin(), open.end(), [window](const auto& o) { return o.window == window; });
}

}  // namespace

void ScriptedPresentation::ScriptMessageBoxAnswer(int answer) { box_script_.push_back(Scripted{answer}); }

// The empty answer is a step in the same queue, so a hold keeps its turn: answer, hold, answer
// leaves only the second box open.
void ScriptedPresentation::HoldNextMessageBox() { box_script_.push_back(Scripted{std::nullopt}); }

void ScriptedPresentation::AnswerOpenMessageBox(int answer) {
    if (!open_boxes_.empty()) PressButton(open_boxes_.back().window, answer);
}

void ScriptedPresentation::ScriptMenuChoice(UINT command) { menu_script_.push_back(Scripted{static_cast<int>(command)}); }

void ScriptedPresentation::HoldNextMenu() { menu_script_.push_back(Scripted{std::nullopt}); }

void ScriptedPresentation::ChooseInOpenMenu(UINT command) {
    if (open_menus_.empty()) return;
    const Open& open = open_menus_.back();
    // The open entry has only the menu's window; the HMENU comes from its record.
    ChooseItem(open.window, menus_[open.record].menu, command);
}

void ScriptedPresentation::ScriptDrag(POINT to) { drags_.push_back(to); }

// Also 0 once the window is destroyed, so a test must read the count before that.
int ScriptedPresentation::Raises(HWND hwnd) const {
    const auto it = raises_.find(hwnd);
    return it == raises_.end() ? 0 : it->second;
}

int ScriptedPresentation::MenuRedraws(HWND hwnd) const {
    const auto it = menu_redraws_.find(hwnd);
    return it == menu_redraws_.end() ? 0 : it->second;
}

// Dropping the entries keeps a later window with the same handle value from inheriting counts or
// pixels.
void ScriptedPresentation::WindowDestroyed(HWND hwnd) {
    raises_.erase(hwnd);
    menu_redraws_.erase(hwnd);
    shown_.erase(hwnd);
}

void ScriptedPresentation::WindowChanged(HWND hwnd, user::WindowChange change, const user::WindowLook&) {
    if (change == user::WindowChange::kMenu) ++menu_redraws_[hwnd];
}

// Only the damage is copied, as a screen is only sent the damage.
void ScriptedPresentation::WindowPixelsChanged(HWND hwnd, const gdi::Surface& drawn, const RECT& damage) {
    if (!keep_shown_) return;
    std::unique_ptr<gdi::Surface>& shown = shown_[hwnd];
    if (!shown) shown = std::make_unique<gdi::Surface>(drawn.Width(), drawn.Height());
    // The loops below are clamped to the drawn surface, not to the copy, so the sizes must agree
    // before any row is written.
    if (shown->Width() != drawn.Width() || shown->Height() != drawn.Height()) shown->Resize(drawn.Width(), drawn.Height());
    // Damage may reach past the surface: left -5 and right 20 on a width of 16 copies columns 0 to
    // 15.
    for (int y = std::max<int>(damage.top, 0); y < std::min<int>(damage.bottom, drawn.Height()); ++y)
        for (int x = std::max<int>(damage.left, 0); x < std::min<int>(damage.right, drawn.Width()); ++x)
            shown->Row(y)[x] = drawn.At(x, y);
}

const gdi::Surface* ScriptedPresentation::ShownPixels(HWND hwnd) const {
    const auto it = shown_.find(hwnd);
    return it == shown_.end() ? nullptr : it->second.get();
}

void ScriptedPresentation::MessageBoxOpened(HWND box, const user::MessageBoxRequest& request) {
    boxes_.push_back(MessageBoxRecord{request.owner, request.text, request.caption, request.style, std::nullopt});
    // An index stays valid when a nested box makes boxes_ grow and move its records; a pointer
    // would not.
    open_boxes_.push_back(Open{box, boxes_.size() - 1});
    HeadlessPresentation::MessageBoxOpened(box, request);
}

void ScriptedPresentation::MessageBoxClosed(HWND box, int answer) {
    const auto open = OpenOf(open_boxes_, box);
    if (open == open_boxes_.end()) return;
    // An answer of 0 means no button was pressed, so the record's answer stays empty.
    if (answer != 0) boxes_[open->record].answer = answer;
    open_boxes_.erase(open);
}

// Scripted with an answer the box lacks, the box answers its default; held,
// it stays open for the test.
std::optional<int> ScriptedPresentation::AnswerFor(const user::MessageBoxRequest& request) {
    if (box_script_.empty()) return HeadlessPresentation::AnswerFor(request);
    const std::optional<int> scripted = box_script_.front().answer;
    // Removed before the check below, so an answer this box lacks is used up and does not pass to
    // the next box.
    box_script_.pop_front();
    const std::vector<int> buttons = user::MessageBoxButtons(request.style);
    // A hold goes back as nullopt. An answer of IDYES for a box with only OK is not among the
    // buttons and falls through to the default.
    if (!scripted || std::find(buttons.begin(), buttons.end(), *scripted) != buttons.end()) return scripted;
    std::fprintf(stderr, "headless: the box has no button %d; it answers its default\n", *scripted);
    return HeadlessPresentation::AnswerFor(request);
}

void ScriptedPresentation::MenuOpened(HWND menu_window, const user::MenuRequest& request) {
    menus_.push_back(MenuRecord{request.owner, request.menu, request.at, std::nullopt});
    open_menus_.push_back(Open{menu_window, menus_.size() - 1});
    HeadlessPresentation::MenuOpened(menu_window, request);
}

void ScriptedPresentation::MenuClosed(HWND menu_window, UINT choice) {
    HeadlessPresentation::MenuClosed(menu_window, choice);
    const auto open = OpenOf(open_menus_, menu_window);
    if (open == open_menus_.end()) return;
    // Unlike a box's answer, 0 is stored too: it tells a menu left without a choice from one still
    // open.
    menus_[open->record].choice = choice;
    open_menus_.erase(open);
}

// Held, a menu stays open for the test.
std::optional<UINT> ScriptedPresentation::ChoiceFor(const user::MenuRequest& request) {
    if (menu_script_.empty()) return HeadlessPresentation::ChoiceFor(request);
    const std::optional<int> scripted = menu_script_.front().answer;
    menu_script_.pop_front();
    return scripted ? std::optional<UINT>(static_cast<UINT>(*scripted)) : std::nullopt;
}

// The window is not looked at: the next queued target goes to whichever window is dragged first.
std::optional<POINT> ScriptedPresentation::DragTo(HWND) {
    if (drags_.empty()) return std::nullopt;
    const POINT to = drags_.front();
    drags_.pop_front();
    return to;
}

std::unique_ptr<user::DesktopWindowReading> ScriptedPresentation::ReadDesktopWindows() {
    return std::make_unique<user::WholeDesktopWindows>(desktop_);
}

}  // namespace win16::testing
