// The headless presentation with a test at the screen: it scripts the
// buttons pressed, the menus' choices and the drags, and reads what was
// shown, raised and asked for.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gdi/surface.h"
#include "user/headless/headless_presentation.h"

namespace win16::testing {

struct MessageBoxRecord {
    HWND owner = 0;
    std::string text;     // code page 932
    std::string caption;  // code page 932
    UINT style = 0;
    std::optional<int> answer;  // none while it is open, or when WM_QUIT closed it
};

struct MenuRecord {
    HWND hwnd = 0;
    HMENU menu = 0;
    POINT at{};
    std::optional<UINT> choice;  // none while open; 0: left without a choice
};

class ScriptedPresentation final : public user::HeadlessPresentation {
public:
    explicit ScriptedPresentation(user::ScreenSize screen = {1024, 768}) : HeadlessPresentation(screen) {}

    // --- Message boxes ---------------------------------------------------
    // The next message box gets its button `answer` pressed (which must be
    // one of its buttons, else its default is, with a note on standard
    // error). Unscripted, its default button is pressed at once.
    void ScriptMessageBoxAnswer(int answer);
    // The next message box stays open, its loop running, until
    // AnswerOpenMessageBox.
    void HoldNextMessageBox();
    bool MessageBoxOpen() const { return !open_boxes_.empty(); }
    // The innermost open box's dialog window; 0 when none is open.
    HWND OpenMessageBoxWindow() const { return open_boxes_.empty() ? 0 : open_boxes_.back().window; }
    // Presses a button of the innermost open box.
    void AnswerOpenMessageBox(int answer);
    const std::vector<MessageBoxRecord>& MessageBoxes() const { return boxes_; }
    // Whether boxes are printed on standard error (they are by default).
    void SetPrintMessageBoxes(bool print) { print_boxes_ = print; }

    // --- Menus -----------------------------------------------------------
    // The next menu gets its item `command` clicked (0, an item it lacks or
    // one that cannot be chosen: it is left with Esc). Unscripted, a menu
    // is left at once.
    void ScriptMenuChoice(UINT command);
    void HoldNextMenu();
    bool MenuOpen() const { return !open_menus_.empty(); }
    void ChooseInOpenMenu(UINT command);
    const std::vector<MenuRecord>& Menus() const { return menus_; }

    // The next drag of a window by the user (it, or its icon) ends with the
    // window at `to`. Unscripted, the button comes up where it went down: a
    // click, which on an icon opens its system menu.
    void ScriptDrag(POINT to);

    // --- What was shown --------------------------------------------------
    // Keeps a copy of what each window has shown, as a screen would: the
    // pixels as they were when USER last presented them, which a window
    // drawn through a DC it still holds has not yet done. Off by default.
    void KeepShownPixels() { keep_shown_ = true; }
    // The window's pixels as last shown; null when none were (or none kept).
    const gdi::Surface* ShownPixels(HWND hwnd) const;

    const std::vector<UINT>& Beeps() const { return beeps_; }
    int Raises(HWND hwnd) const;
    int MenuRedraws(HWND hwnd) const;

    // --- The desktop's windows -------------------------------------------
    // What the Task List finds: none (the default) is a desktop whose
    // window manager keeps no list.
    void SetDesktopWindows(std::optional<std::vector<user::DesktopWindow>> windows) { desktop_ = std::move(windows); }
    // The windows the program asked to activate, in order.
    const std::vector<uint64_t>& Activations() const { return activations_; }

    // --- Presentation ----------------------------------------------------
    void WindowDestroyed(HWND hwnd) override;
    void WindowChanged(HWND hwnd, user::WindowChange change, const user::WindowLook& look) override;
    void WindowRaised(HWND hwnd, const user::WindowLook&) override { ++raises_[hwnd]; }
    void WindowPixelsChanged(HWND hwnd, const gdi::Surface& drawn, const RECT& damage) override;
    void MessageBoxOpened(HWND box, const user::MessageBoxRequest& request) override;
    void MessageBoxClosed(HWND box, int answer) override;
    void MenuOpened(HWND menu_window, const user::MenuRequest& request) override;
    void MenuClosed(HWND menu_window, UINT choice) override;
    void Beep(UINT alert) override { beeps_.push_back(alert); }
    std::unique_ptr<user::DesktopWindowReading> ReadDesktopWindows() override;
    void ActivateDesktopWindow(uint64_t id) override { activations_.push_back(id); }

private:
    std::optional<int> AnswerFor(const user::MessageBoxRequest& request) override;
    std::optional<UINT> ChoiceFor(const user::MenuRequest& request) override;
    std::optional<POINT> DragTo(HWND hwnd) override;

    // A scripted step: an answer, or "stay open".
    struct Scripted {
        std::optional<int> answer;
    };
    // What is open, and its record.
    struct Open {
        HWND window = 0;  // the box or the menu
        size_t record = 0;
    };

    std::deque<Scripted> box_script_;
    std::vector<MessageBoxRecord> boxes_;
    std::vector<Open> open_boxes_;
    std::deque<Scripted> menu_script_;
    std::vector<MenuRecord> menus_;
    std::vector<Open> open_menus_;
    std::deque<POINT> drags_;
    std::vector<UINT> beeps_;
    std::map<HWND, int> raises_;
    std::map<HWND, int> menu_redraws_;
    bool keep_shown_ = false;
    std::map<HWND, std::unique_ptr<gdi::Surface>> shown_;
    std::optional<std::vector<user::DesktopWindow>> desktop_;
    std::vector<uint64_t> activations_;
};

}  // namespace win16::testing
