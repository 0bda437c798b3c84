// Where an edit's text lies on the screen: measuring, scrolling, hitting.
#include <algorithm>

#include "kernel/dbcs.h"
#include "user/controls/control_common.h"
#include "user/controls/control_draw.h"
#include "user/controls/control_edit.h"

namespace win16::user {

// A memory DC is enough to measure with, so no window is needed. Without a DC, Width gives 0 and
// Height 16.
TextMeasure::TextMeasure(HFONT font)
    : hdc_(CreateCompatibleDC(0)), old_font_(hdc_ != 0 ? SelectObject(hdc_, ControlFont(font)) : 0) {}

TextMeasure::~TextMeasure() {
    if (hdc_ == 0) return;
    // The font must leave the DC first: GDI does not delete a font that is still selected into
    // one.
    if (old_font_ != 0) SelectObject(hdc_, old_font_);
    DeleteDC(hdc_);
}

int TextMeasure::Width(std::string_view text) const {
    if (text.empty() || hdc_ == 0) return 0;
    SIZE size{};
    GetTextExtentPoint(hdc_, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

int TextMeasure::Height() const {
    TEXTMETRIC tm{};
    if (hdc_ == 0 || !GetTextMetrics(hdc_, &tm)) return 16;
    return tm.tmHeight;
}

// Offsets count bytes of the real text even for a password, where a double-byte character yields a
// single mark. The walk begins at `from`, which must therefore be the start of a character.
std::string ShownText(const EditState& state, size_t from, size_t to) {
    const std::string& text = state.text.Text();
    to = std::min(to, text.size());
    if (from >= to) return {};
    if (state.password == 0) return text.substr(from, to - from);
    std::string stars;
    for (size_t i = from; i < to; i += dbcs::CharLength(text, i)) stars.push_back(state.password);
    return stars;
}

int EditX(const TextMeasure& measure, const EditState& state, size_t offset) {
    if (offset >= state.first_visible) return kEditMargin + measure.Width(ShownText(state, state.first_visible, offset));
    // Text scrolled out lies left of the margin: 30 pixels of it give kEditMargin - 30.
    return kEditMargin - measure.Width(ShownText(state, offset, state.first_visible));
}

size_t EditOffsetAt(const TextMeasure& measure, const EditState& state, int x) {
    const EditText& text = state.text;
    size_t best = text.Boundary(state.first_visible);
    if (x < kEditMargin) {
        // Left of the text shown: the characters scrolled out, one at a time.
        while (best > 0 && EditX(measure, state, best) > x) best = text.PreviousBoundary(best);
        return best;
    }
    for (size_t at = best; at < text.Text().size();) {
        const size_t next = text.NextBoundary(at);
        // Each character is split at its middle: for one from x 10 to 18, 13 gives the offset
        // before it and 14 goes on to the next.
        const int middle = (EditX(measure, state, at) + EditX(measure, state, next)) / 2;
        if (x < middle) return at;
        at = best = next;
    }
    return text.Text().size();
}

int EditTextTop(HWND hwnd, int text_height) {
    const RECT client = ClientRect(hwnd);
    // Centred, so 16 pixels of text in 20 start at 2; taller text starts at 0, not above the
    // client area.
    return std::max(0, (client.bottom - client.top - text_height) / 2);
}

void ScrollToCaret(HWND hwnd, EditState& state) {
    if (!(StyleOf(hwnd) & ES_AUTOHSCROLL)) {
        state.first_visible = 0;
        return;
    }
    const TextMeasure measure(state.font);
    const int visible = std::max(1, ClientRect(hwnd).right - 2 * kEditMargin);
    const EditText& text = state.text;
    const size_t caret = text.Caret();
    // A caret left of the view pulls the view back to it. Boundary is needed because an edit may
    // have left the old offset past the end or inside a character.
    state.first_visible = std::min(text.Boundary(state.first_visible), caret);
    // Drops characters on the left until the text up to the caret fits.
    while (state.first_visible < caret && measure.Width(ShownText(state, state.first_visible, caret)) > visible) {
        state.first_visible = text.NextBoundary(state.first_visible);
    }
    // Text taken away at the end brings the start back into view.
    const size_t end = text.Text().size();
    while (state.first_visible > 0) {
        const size_t earlier = text.PreviousBoundary(state.first_visible);
        // Stops at the first character whose return would push the end of the text out of view.
        if (measure.Width(ShownText(state, earlier, end)) > visible) break;
        state.first_visible = earlier;
    }
}

bool FitsWidth(HWND hwnd, const EditState& state, std::string_view insert) {
    const EditText& text = state.text;
    // The trial runs on a copy, which keeps the password mark and leaves the real text and its
    // undo step alone. The selection is left out of the joined text, since the insert would
    // replace it.
    EditState after = state;
    std::string joined = text.Text().substr(0, text.SelectionStart());
    joined.append(insert);
    joined.append(text.Text().substr(text.SelectionEnd()));
    after.text.SetText(std::move(joined));
    const TextMeasure measure(state.font);
    const int visible = ClientRect(hwnd).right - 2 * kEditMargin;
    return measure.Width(ShownText(after, 0, after.text.Text().size())) <= visible;
}

}  // namespace win16::user
