#include "user/text_layout.h"

namespace win16::user {
namespace {

RECT Measure(HDC hdc, std::string_view text, UINT format, int width) {
    RECT r{0, 0, width, 0};
    DrawText(hdc, text.data(), static_cast<int>(text.size()), &r, format | DT_CALCRECT);
    return r;
}

}  // namespace

SIZE FittedTextSize(HDC hdc, std::string_view text, UINT format, int limit) {
    if (text.empty()) return SIZE{0, 0};
    const RECT widest = Measure(hdc, text, format, limit);
    const int height = widest.bottom - widest.top;
    int low = 1, high = widest.right - widest.left;
    // The narrowest width that still takes no more lines.
    while (low < high) {
        const int middle = (low + high) / 2;
        const RECT r = Measure(hdc, text, format, middle);
        if (r.bottom - r.top <= height && r.right - r.left <= middle) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return SIZE{high, height};
}

}  // namespace win16::user
