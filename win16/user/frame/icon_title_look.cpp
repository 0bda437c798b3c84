/*
 * Measures an icon title and paints it. IconTitleExtent wraps the text on a screen DC and rounds
 * the height to whole lines; PaintIconTitle lays the text out again with the same font, format and
 * padding. These must stay shared, or the lines would break at other places than those the window
 * was sized for.
 */
#include "user/frame/icon_title_look.h"

#include <algorithm>
#include <string>

#include "user/frame/metrics.h"
#include "user/frame/system_colors.h"
#include "user/frame/text_layout.h"
#include "user/frame/window_dc.h"
#include "user/presentation.h"

namespace win16::user {
namespace {

constexpr int kPadX = 2;
constexpr int kPadY = 1;
// 75 - 2 * 2 leaves 71 pixels for the text.
constexpr int kWrapWidth = kIconSpacing - 2 * kPadX;
constexpr UINT kTextFormat = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;

// The icon title font of Japanese Windows 3.1: a 12-dot Gothic.
class TitleFont {
public:
    // The members are initialised in the order of their declaration, so font_ must stay ahead of
    // previous_, which selects it. A negative height asks for the character height without
    // internal leading.
    explicit TitleFont(HDC hdc)
        : hdc_(hdc),
          font_(CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "System")),
          previous_(SelectObject(hdc, font_)) {}
    ~TitleFont() {
        // The old font goes back first, since a font must not be deleted while it is selected into
        // a DC.
        SelectObject(hdc_, previous_);
        DeleteObject(font_);
    }
    TitleFont(const TitleFont&) = delete;
    TitleFont& operator=(const TitleFont&) = delete;

    int LineHeight() const {
        TEXTMETRIC tm{};
        GetTextMetrics(hdc_, &tm);
        // Callers divide by this, so it is at least 1 even if the metrics come back empty.
        return std::max(tm.tmHeight, 1);
    }

private:
    HDC hdc_;
    HFONT font_;
    HGDIOBJ previous_;
};

class ScreenDC {
public:
    ScreenDC() : hdc_(GetDC(0)) {}
    ~ScreenDC() { ReleaseDC(0, hdc_); }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    HDC Get() const { return hdc_; }

private:
    HDC hdc_;
};

std::string TitleText(HWND hwnd) {
    const int length = GetWindowTextLength(hwnd);
    // One byte more for the zero that GetWindowText writes; the text is then cut to the length it
    // returned.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowText(hwnd, text.data(), length + 1)));
    return text;
}

}  // namespace

SIZE IconTitleExtent(std::string_view text) {
    // Declared before the font, so the DC is released after the font has been taken out of it.
    ScreenDC screen;
    const TitleFont font(screen.Get());
    const int line = font.LineHeight();
    const SIZE fitted = FittedTextSize(screen.Get(), text, kTextFormat, kWrapWidth);
    // Rounds up to whole lines: with a line of 12, a fitted height of 25 gives (25 + 11) / 12 = 3.
    // Empty text still gets one line.
    const int lines = std::clamp((fitted.cy + line - 1) / line, 1, kIconTitleMaxLines);
    return SIZE{std::max<int>(fitted.cx, 1) + 2 * kPadX, lines * line + 2 * kPadY};
}

ScreenSize Presentation::IconTitleSize(std::string_view text) const {
    const SIZE size = IconTitleExtent(text);
    return ScreenSize{size.cx, size.cy};
}

void PaintIconTitle(HWND title) {
    PAINTSTRUCT ps;
    const HDC hdc = BeginPaint(title, &ps);
    RECT client{};
    GetClientRect(title, &client);
    FillSolid(hdc, client, GetSysColor(COLOR_BACKGROUND));
    const std::string text = TitleText(title);
    {
        // The block ends the font's life before EndPaint gives up the DC.
        const TitleFont font(hdc);
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, colors::kDesktopText);
        const int line = font.LineHeight();
        // The lines that fit; a fourth would be cut through the middle.
        const int lines = std::clamp((client.bottom - 2 * kPadY) / line, 1, kIconTitleMaxLines);
        // The area ends on a whole line, and DrawText clips to it. With a client height of 38 and
        // a line of 12 it covers three lines, rows 1 to 36.
        RECT area{kPadX, kPadY, client.right - kPadX, kPadY + lines * line};
        DrawText(hdc, text.data(), static_cast<int>(text.size()), &area, kTextFormat);
    }
    EndPaint(title, &ps);
}

}  // namespace win16::user
