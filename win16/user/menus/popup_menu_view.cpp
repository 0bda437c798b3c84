#include "user/menus/popup_menu_view.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "user/frame/surface_painter.h"
#include "user/frame/text_layout.h"
#include "kernel/cp932.h"

namespace win16::user {
namespace {

constexpr int kFrame = 1;
constexpr int kCheckArea = 16;   // left of the text: where the check mark goes
constexpr int kRightMargin = 16;
constexpr int kAcceleratorGap = 16;
constexpr int kSeparatorHeight = 8;

// The check mark, a tick seven pixels wide.
constexpr const char* kCheckMark[] = {
    "......X", ".....XX", "X...XX.", "XX.XX..", "XXXX...", ".XX....", "..X....",
};

std::string_view LabelOf(std::string_view text) { return text.substr(0, text.find('\t')); }

std::string_view AcceleratorOf(std::string_view text) {
    const size_t tab = text.find('\t');
    return tab == std::string_view::npos ? std::string_view() : text.substr(tab + 1);
}

// The character after a single '&', lower-cased; 0 for none. Double-byte
// characters are stepped over whole, so that a trail byte is never taken.
char MnemonicOf(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (cp932::IsLeadByte(c)) {
            ++i;
            continue;
        }
        if (c != '&' || i + 1 >= text.size()) continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

}  // namespace

std::vector<MenuLine> LinesOfMenu(HMENU menu) {
    std::vector<MenuLine> lines;
    const int count = GetMenuItemCount(menu);
    for (int pos = 0; pos < count; ++pos) {
        MenuLine line;
        const UINT state = GetMenuState(menu, static_cast<UINT>(pos), MF_BYPOSITION);
        // A pop-up's state carries its item count in the high byte.
        line.flags = (state & MF_POPUP) ? state & 0xFF : state;
        line.command = GetMenuItemID(menu, pos);
        char text[256] = {};
        if (!line.Separator()) GetMenuString(menu, static_cast<UINT>(pos), text, sizeof text, MF_BYPOSITION);
        line.text = text;
        lines.push_back(std::move(line));
    }
    return lines;
}

PopupMenuView::PopupMenuView(std::vector<MenuLine> lines) : lines_(std::move(lines)) {
    item_height_ = SystemLineHeight() + 4;
    int label_width = 0, accelerator_width = 0, y = kFrame;
    for (const MenuLine& line : lines_) {
        tops_.push_back(y);
        y += line.Separator() ? kSeparatorHeight : item_height_;
        label_width = std::max(label_width, SystemTextWidth(LabelOf(line.text)));
        accelerator_width = std::max(accelerator_width, SystemTextWidth(AcceleratorOf(line.text)));
    }
    accelerator_x_ = kFrame + kCheckArea + label_width + kAcceleratorGap;
    const int text_right = accelerator_width > 0 ? accelerator_x_ + accelerator_width : kFrame + kCheckArea + label_width;
    size_ = SIZE{std::max(text_right + kRightMargin + kFrame, 48), y + kFrame};
}

RECT PopupMenuView::LineRect(int index) const {
    if (index < 0 || index >= static_cast<int>(lines_.size())) return RECT{};
    const int height = lines_[index].Separator() ? kSeparatorHeight : item_height_;
    return RECT{kFrame, tops_[index], size_.cx - kFrame, tops_[index] + height};
}

int PopupMenuView::LineAt(POINT p) const {
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
        const RECT r = LineRect(i);
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return lines_[i].Separator() ? -1 : i;
    }
    return -1;
}

void PopupMenuView::Paint(gdi::Surface& surface) const {
    Painter painter(surface);
    const RECT all{0, 0, size_.cx, size_.cy};
    painter.Fill(all, GetSysColor(COLOR_MENU));
    painter.Frame(all, GetSysColor(COLOR_WINDOWFRAME));
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i) PaintLine(painter, i);
}

void PopupMenuView::PaintLine(Painter& painter, int index) const {
    const MenuLine& line = lines_[index];
    const RECT r = LineRect(index);
    if (line.Separator()) {
        painter.HLine(r.left, r.right, r.top + kSeparatorHeight / 2 - 1, GetSysColor(COLOR_MENUTEXT));
        return;
    }
    const bool lit = index == highlighted_;
    const bool grayed = (line.flags & MF_GRAYED) != 0;
    painter.Fill(r, lit ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_MENU));
    const COLORREF ink = grayed ? GetSysColor(COLOR_GRAYTEXT) : lit ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_MENUTEXT);
    if (line.flags & MF_CHECKED) {
        const int left = r.left + (kCheckArea - 7) / 2, top = r.top + (item_height_ - 7) / 2;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x)
                if (kCheckMark[y][x] == 'X') SetPixel(painter.Dc(), left + x, top + y, ink);
    }
    const RECT label{r.left + kCheckArea, r.top, r.right, r.bottom};
    painter.Text(label, LabelOf(line.text), DT_LEFT | DT_VCENTER | DT_SINGLELINE, ink);
    const std::string_view accelerator = AcceleratorOf(line.text);
    if (!accelerator.empty()) {
        const RECT at{accelerator_x_, r.top, r.right, r.bottom};
        painter.Text(at, accelerator, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, ink);
    }
    if (line.flags & MF_POPUP) {
        // The arrow of a pop-up inside: a small triangle at the right.
        const int x = r.right - kRightMargin / 2 - 2, y = (r.top + r.bottom) / 2;
        for (int i = 0; i < 4; ++i) painter.VLine(x + i, y - 3 + i, y + 4 - i, ink);
    }
}

MenuOutcome PopupMenuView::HighlightLine(int index) {
    if (index == highlighted_) return {};
    highlighted_ = index;
    return MenuOutcome::Redraw();
}

MenuOutcome PopupMenuView::Choose(int index) {
    if (index < 0 || index >= static_cast<int>(lines_.size()) || !lines_[index].Choosable()) return {};
    return MenuOutcome::Closed(lines_[index].command);
}

MenuOutcome PopupMenuView::Key(WPARAM vk) {
    const int count = static_cast<int>(lines_.size());
    switch (vk) {
        case VK_ESCAPE:
        case VK_MENU:
            return MenuOutcome::Closed(0);
        case VK_RETURN:
            return Choose(highlighted_);
        case VK_UP:
        case VK_DOWN: {
            if (count == 0) return {};
            const int step = vk == VK_DOWN ? 1 : -1;
            int index = highlighted_ < 0 ? (step > 0 ? -1 : count) : highlighted_;
            for (int tries = 0; tries < count; ++tries) {
                index = (index + step + count) % count;
                if (!lines_[index].Separator()) return HighlightLine(index);
            }
            return {};
        }
        default:
            return {};
    }
}

MenuOutcome PopupMenuView::Character(char c) {
    const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (wanted == 0) return {};
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
        if (!lines_[i].Separator() && MnemonicOf(lines_[i].text) == wanted) {
            MenuOutcome chosen = Choose(i);
            if (chosen.closed) return chosen;
            return HighlightLine(i);
        }
    }
    return {};
}

MenuOutcome PopupMenuView::PointerMoved(POINT p) { return HighlightLine(LineAt(p)); }

MenuOutcome PopupMenuView::ButtonPressed(POINT p) {
    const bool inside = p.x >= 0 && p.y >= 0 && p.x < size_.cx && p.y < size_.cy;
    if (!inside) return MenuOutcome::Closed(0);
    return HighlightLine(LineAt(p));
}

MenuOutcome PopupMenuView::ButtonReleased(POINT p) {
    const int index = LineAt(p);
    MenuOutcome outcome = Choose(index);
    if (!outcome.closed) outcome.repaint = HighlightLine(index).repaint;
    return outcome;
}

}  // namespace win16::user
