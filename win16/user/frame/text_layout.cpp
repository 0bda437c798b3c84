/*
 * Measures text by asking DrawText for its rectangle without drawing. SystemTextSize sets up a
 * screen DC with the system font and, for wrapped text, passes it to FittedTextSize, which
 * searches for the narrowest width that adds no height.
 */
#include "user/frame/text_layout.h"

#include <algorithm>

#include "win16/user.h"

namespace win16::user {
namespace {

RECT Measure(HDC hdc, std::string_view text, UINT format, int width) {
    RECT r{0, 0, width, 0};
    DrawText(hdc, text.data(), static_cast<int>(text.size()), &r, format | DT_CALCRECT);
    return r;
}

// The screen DC with the system font, for measuring.
class MeasuringDC {
public:
    // The font is selected into hdc_, so hdc_ must stay declared before old_.
    MeasuringDC() : hdc_(GetDC(0)), old_(SelectObject(hdc_, GetStockObject(SYSTEM_FONT))) {}
    ~MeasuringDC() {
        SelectObject(hdc_, old_);
        ReleaseDC(0, hdc_);
    }
    MeasuringDC(const MeasuringDC&) = delete;
    MeasuringDC& operator=(const MeasuringDC&) = delete;
    HDC Get() const { return hdc_; }

private:
    HDC hdc_;
    HGDIOBJ old_;
};

}  // namespace

int SystemLineHeight() {
    MeasuringDC dc;
    TEXTMETRIC tm{};
    GetTextMetrics(dc.Get(), &tm);
    // At least 1, so a failed measure never gives a height of zero.
    return std::max(tm.tmHeight, 1);
}

SIZE SystemTextSize(std::string_view text, UINT format, int wrap_width) {
    if (text.empty()) return SIZE{0, 0};
    MeasuringDC dc;
    if ((format & DT_WORDBREAK) && wrap_width > 0) return FittedTextSize(dc.Get(), text, format, wrap_width);
    const RECT r = Measure(dc.Get(), text, format, wrap_width);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

SIZE FittedTextSize(HDC hdc, std::string_view text, UINT format, int limit) {
    if (text.empty()) return SIZE{0, 0};
    const RECT widest = Measure(hdc, text, format, limit);
    const int height = widest.bottom - widest.top;
    // A binary search between 1 and the width measured at the limit. From 100 it tries 50; if that
    // fails, low becomes 51 and 75 is next.
    int low = 1, high = widest.right - widest.left;
    // The narrowest width that still takes no more lines.
    while (low < high) {
        const int middle = (low + high) / 2;
        const RECT r = Measure(hdc, text, format, middle);
        // The width is checked too, since a word too long to wrap can stick out without adding a
        // line.
        if (r.bottom - r.top <= height && r.right - r.left <= middle) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return SIZE{high, height};
}

}  // namespace win16::user
