// The EDIT class: one line of text with a caret, a selection, a limit and
// the clipboard.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "user/controls/control_edit_text.h"
#include "win16/gdi.h"
#include "win16/user.h"

namespace win16::user {

constexpr size_t kDefaultEditLimit = 30000;
// Between the edge of the client area and the text.
constexpr int kEditMargin = 2;

struct EditState {
    EditText text;
    size_t limit = kDefaultEditLimit;
    size_t first_visible = 0;  // the byte offset of the first character shown
    bool modified = false;
    bool focused = false;
    bool selecting = false;  // the mouse drags a selection
    char password = 0;  // shown instead of each character when not 0
    std::optional<char> lead_byte;  // the first half of a double-byte character being typed
    HFONT font = 0;
};

// Measures text in a control's font (a memory DC of its own).
class TextMeasure {
public:
    explicit TextMeasure(HFONT font);
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    int Width(std::string_view text) const;
    int Height() const;
    HDC Get() const { return hdc_; }

private:
    HDC hdc_;
    HGDIOBJ old_font_;
};

// What is shown for the text between two offsets (stars for a password).
std::string ShownText(const EditState& state, size_t from, size_t to);
// Where the character at `offset` starts, in client pixels.
int EditX(const TextMeasure& measure, const EditState& state, size_t offset);
// The character boundary nearest to client x.
size_t EditOffsetAt(const TextMeasure& measure, const EditState& state, int x);
// The top of the text line.
int EditTextTop(HWND hwnd, int text_height);
// Scrolls (ES_AUTOHSCROLL) so that the caret shows.
void ScrollToCaret(HWND hwnd, EditState& state);
// Whether the text, with the selection replaced by `insert`, fits the
// width of a control that does not scroll.
bool FitsWidth(HWND hwnd, const EditState& state, std::string_view insert);

void PaintEdit(HWND hwnd, HDC hdc, const EditState& state);

}  // namespace win16::user
