#include "backend/x11/message_box_view.h"

#include <algorithm>
#include <cctype>

#include "backend/x11/painter.h"
#include "kernel/cp932.h"
#include "user/message_box.h"

namespace win16::x11 {
namespace {

constexpr int kFrame = 4;        // black, two of the caption colour, black
constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr int kButtonGap = 16;
constexpr int kMinButtonWidth = 72;
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;

std::string Cp932(const char* utf8) { return cp932::FromUtf8(utf8).value_or(utf8); }

LPCSTR IconOf(UINT style) {
    switch (style & MB_ICONMASK) {
        case MB_ICONHAND: return IDI_HAND;
        case MB_ICONQUESTION: return IDI_QUESTION;
        case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
        case MB_ICONASTERISK: return IDI_ASTERISK;
        default: return nullptr;
    }
}

char MnemonicOf(int answer) {
    switch (answer) {
        case IDYES: return 'y';
        case IDNO: return 'n';
        case IDABORT: return 'a';
        case IDRETRY: return 'r';
        case IDIGNORE: return 'i';
        default: return 0;
    }
}

}  // namespace

std::string MessageBoxButtonLabel(int answer) {
    switch (answer) {
        case IDOK: return "OK";
        case IDCANCEL: return Cp932("キャンセル");
        case IDABORT: return Cp932("中止(&A)");
        case IDRETRY: return Cp932("再試行(&R)");
        case IDIGNORE: return Cp932("無視(&I)");
        case IDYES: return Cp932("はい(&Y)");
        case IDNO: return Cp932("いいえ(&N)");
        default: return {};
    }
}

MessageBoxView::MessageBoxView(std::string text, std::string caption, UINT style, int max_width)
    : text_(std::move(text)), caption_(std::move(caption)), style_(style) {
    answers_ = user::MessageBoxButtons(style);
    const int default_answer = user::DefaultAnswer(style);
    focus_ = static_cast<size_t>(std::find(answers_.begin(), answers_.end(), default_answer) - answers_.begin());
    default_ = static_cast<int>(focus_);
    if (LPCSTR icon = IconOf(style)) icon_ = LoadIcon(0, icon);
    Layout(max_width);
}

void MessageBoxView::Layout(int max_width) {
    const int line = SystemLineHeight();
    const int caption_height = line + 3;
    const int client_top = kFrame + caption_height + 1;
    const int icon_width = icon_ != 0 ? kIconSize + kMargin : 0;

    // The text wraps at three quarters of the screen at most.
    const int text_limit = std::max(max_width * 3 / 4 - 2 * kFrame - 2 * kMargin - icon_width, 8 * line);
    const SIZE measured = SystemTextSize(text_, kTextFormat, text_limit);
    const int text_width = measured.cx, text_height = std::max(measured.cy, line);

    int buttons_width = 0;
    std::vector<int> widths;
    for (int answer : answers_) {
        widths.push_back(std::max(SystemTextWidth(MessageBoxButtonLabel(answer)) + 20, kMinButtonWidth));
        buttons_width += widths.back();
    }
    buttons_width += kButtonGap * static_cast<int>(answers_.size() - 1);
    const int caption_width = SystemTextWidth(caption_, DT_SINGLELINE | DT_NOPREFIX) + 2 * caption_height;
    const int content_width = std::max({icon_width + text_width, buttons_width, caption_width});
    size_.cx = std::min(content_width + 2 * kMargin + 2 * kFrame, std::max(max_width, 160));

    const int content_height = std::max(text_height, icon_ != 0 ? kIconSize : 0);
    const int content_top = client_top + kMargin;
    icon_rect_ = RECT{kFrame + kMargin, content_top, kFrame + kMargin + kIconSize, content_top + kIconSize};
    const int text_left = kFrame + kMargin + icon_width;
    const int text_top = content_top + (content_height - text_height) / 2;
    // Without an icon the text stands in the middle.
    const int text_offset = icon_ != 0 ? 0 : (content_width - text_width) / 2;
    text_rect_ = RECT{text_left + text_offset, text_top, text_left + text_offset + text_width, text_top + text_height};

    const int button_height = line + 8;
    const int buttons_top = content_top + content_height + kMargin;
    int x = (size_.cx - buttons_width) / 2;
    for (int width : widths) {
        button_rects_.push_back(RECT{x, buttons_top, x + width, buttons_top + button_height});
        x += width + kButtonGap;
    }
    size_.cy = buttons_top + button_height + kMargin * 3 / 4 + kFrame;
    caption_rect_ = RECT{kFrame, kFrame, size_.cx - kFrame, kFrame + caption_height};
}

void MessageBoxView::Paint(gdi::Surface& surface) const {
    Painter painter(surface);
    const COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
    const RECT all{0, 0, size_.cx, size_.cy};
    painter.Fill(all, GetSysColor(COLOR_ACTIVECAPTION));
    painter.Frame(all, black);
    painter.Frame(RECT{kFrame - 1, kFrame - 1, size_.cx - kFrame + 1, size_.cy - kFrame + 1}, black);
    painter.Caption(caption_rect_, caption_);
    painter.HLine(kFrame, size_.cx - kFrame, caption_rect_.bottom, black);
    const RECT client{kFrame, caption_rect_.bottom + 1, size_.cx - kFrame, size_.cy - kFrame};
    painter.Fill(client, GetSysColor(COLOR_WINDOW));
    if (icon_ != 0) DrawIcon(painter.Dc(), icon_rect_.left, icon_rect_.top, icon_);
    painter.Text(text_rect_, text_, kTextFormat | (icon_ != 0 ? DT_LEFT : DT_CENTER), GetSysColor(COLOR_WINDOWTEXT));
    for (size_t i = 0; i < answers_.size(); ++i) {
        ButtonLook look;
        look.is_default = static_cast<int>(i) == default_;
        look.focused = i == focus_;
        look.pressed = pressing_ == i && pressed_look_;
        painter.PushButton(button_rects_[i], MessageBoxButtonLabel(answers_[i]), look);
    }
}

std::optional<int> MessageBoxView::CancelAnswer() const {
    if (std::find(answers_.begin(), answers_.end(), IDCANCEL) != answers_.end()) return IDCANCEL;
    if ((style_ & MB_TYPEMASK) == MB_OK) return IDOK;
    return std::nullopt;
}

int MessageBoxView::ButtonAt(POINT p) const {
    for (size_t i = 0; i < button_rects_.size(); ++i) {
        const RECT& r = button_rects_[i];
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return static_cast<int>(i);
    }
    return -1;
}

BoxOutcome MessageBoxView::Key(WPARAM vk, bool shift) {
    const size_t count = answers_.size();
    switch (vk) {
        case VK_RETURN:
        case VK_SPACE:
            return BoxOutcome::Answered(answers_[focus_]);
        case VK_ESCAPE:
            return BoxOutcome::Answered(CancelAnswer());
        case VK_TAB:
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            const bool back = vk == VK_LEFT || vk == VK_UP || (vk == VK_TAB && shift);
            focus_ = back ? (focus_ + count - 1) % count : (focus_ + 1) % count;
            // A push button with the focus is the one Enter presses.
            default_ = static_cast<int>(focus_);
            return BoxOutcome::Redraw();
        }
        default:
            return {};
    }
}

BoxOutcome MessageBoxView::Character(char c) {
    const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int answer : answers_) {
        if (wanted != 0 && MnemonicOf(answer) == wanted) return BoxOutcome::Answered(answer);
    }
    return {};
}

BoxOutcome MessageBoxView::ButtonPressed(POINT p) {
    const int index = ButtonAt(p);
    if (index >= 0) {
        pressing_ = static_cast<size_t>(index);
        pressed_look_ = true;
        focus_ = pressing_.value();
        default_ = index;
        return BoxOutcome::Redraw();
    }
    const RECT& c = caption_rect_;
    if (p.x >= c.left && p.x < c.right && p.y >= c.top && p.y < c.bottom) return BoxOutcome::StartDrag();
    return {};
}

BoxOutcome MessageBoxView::PointerMoved(POINT p) {
    if (!pressing_) return {};
    const bool over = ButtonAt(p) == static_cast<int>(*pressing_);
    if (over == pressed_look_) return {};
    pressed_look_ = over;
    return BoxOutcome::Redraw();
}

BoxOutcome MessageBoxView::ButtonReleased(POINT p) {
    if (!pressing_) return {};
    const size_t pressed = *pressing_;
    pressing_.reset();
    pressed_look_ = false;
    if (ButtonAt(p) == static_cast<int>(pressed)) return BoxOutcome::Answered(answers_[pressed], true);
    return BoxOutcome::Redraw();
}

}  // namespace win16::x11
