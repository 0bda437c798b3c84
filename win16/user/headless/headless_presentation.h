// The presentation of a program with no screen: none was named, or the X
// server went away. Windows exist, keep their state and draw into memory,
// but nothing is shown. With nobody there to answer, a message box prints
// its caption and text on standard error and its default button is pressed
// at once, a menu is left at once, and a move that holds the pointer ends
// where it began.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "user/presentation.h"

namespace win16::user {

class HeadlessPresentation : public Presentation {
public:
    explicit HeadlessPresentation(ScreenSize screen = {1024, 768});

    ScreenSize Screen() const override { return screen_; }
    ScreenSize IconTitleSize(std::string_view text) const override;
    void WindowCreated(HWND, const WindowLook&) override {}
    void WindowDestroyed(HWND) override {}
    void WindowChanged(HWND, WindowChange, const WindowLook&) override {}
    void WindowRaised(HWND, const WindowLook&) override {}
    std::string KeyCharacters(const MSG& key_message) override;
    void MessageBoxOpened(HWND box, const MessageBoxRequest& request) override;
    void MenuOpened(HWND menu_window, const MenuRequest& request) override;
    void MenuClosed(HWND menu_window, UINT choice) override;
    void HoldPointer(HWND hwnd) override;
    void Beep(UINT) override {}

protected:
    // Where somebody does answer (a test acting as the user): the button a
    // new box gets pressed (none: it stays open), the item a new menu gets
    // clicked (0: none, and it is left; none: it stays open), and the place
    // a move that holds the pointer takes its window to (none: where it is).
    virtual std::optional<int> AnswerFor(const MessageBoxRequest& request);
    virtual std::optional<UINT> ChoiceFor(const MenuRequest&) { return 0u; }
    virtual std::optional<POINT> DragTo(HWND) { return std::nullopt; }

    // A click on the box's button `answer`, as a user makes it.
    static void PressButton(HWND box, int answer);
    // A click on the open menu's item; Esc leaves the menu when the item is
    // not there or cannot be chosen (the click then left it open), or for 0.
    static void ChooseItem(HWND menu_window, HMENU menu, UINT command);

    bool print_boxes_ = true;

private:
    ScreenSize screen_;
    std::vector<HWND> open_menus_;
};

}  // namespace win16::user
