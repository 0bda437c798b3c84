// A pop-up menu as Windows 3.1 showed it: white, framed in black, black
// text with its accelerator right-aligned, check marks at the left,
// separators as lines, the highlighted item in the highlight colours and
// grayed items in grey. It lays itself out, paints itself into a surface
// and follows the keyboard and the mouse; a window of the menu class
// (user/popup_menu.h) shows it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gdi/surface.h"
#include "win16/gdi.h"
#include "win16/user.h"

namespace win16::user {

struct MenuLine {
    UINT command = 0;
    UINT flags = 0;    // MF_ state and kind bits
    std::string text;  // code page 932; "\t" starts the accelerator text

    bool Separator() const { return (flags & MF_SEPARATOR) != 0; }
    bool Choosable() const { return !Separator() && !(flags & (MF_GRAYED | MF_DISABLED | MF_POPUP)); }
};

// What an input did to the menu.
struct MenuOutcome {
    bool repaint = false;
    std::optional<UINT> closed;  // the command chosen, or 0 when left without a choice

    static MenuOutcome Redraw() { return MenuOutcome{true, std::nullopt}; }
    static MenuOutcome Closed(UINT command) { return MenuOutcome{false, command}; }
};

class PopupMenuView {
public:
    explicit PopupMenuView(std::vector<MenuLine> lines);

    SIZE Size() const { return size_; }
    const std::vector<MenuLine>& Lines() const { return lines_; }
    void Paint(gdi::Surface& surface) const;

    // -1 for none (outside, or on a separator).
    int LineAt(POINT p) const;
    int Highlighted() const { return highlighted_; }
    RECT LineRect(int index) const;

    // Virtual keys: the arrows move the highlight (separators skipped),
    // Enter chooses, Esc and Alt leave.
    MenuOutcome Key(WPARAM vk);
    // A typed character chooses the item whose mnemonic (&X) it is.
    MenuOutcome Character(char c);
    MenuOutcome PointerMoved(POINT p);
    MenuOutcome ButtonPressed(POINT p);
    MenuOutcome ButtonReleased(POINT p);

private:
    MenuOutcome HighlightLine(int index);
    MenuOutcome Choose(int index);
    void PaintLine(class Painter& painter, int index) const;

    std::vector<MenuLine> lines_;
    std::vector<int> tops_;  // each line's top, below the frame
    int item_height_ = 0;
    int accelerator_x_ = 0;  // where the accelerator texts start
    SIZE size_{};
    int highlighted_ = -1;
};

// The lines of a menu of USER's, as they are now.
std::vector<MenuLine> LinesOfMenu(HMENU menu);

}  // namespace win16::user
