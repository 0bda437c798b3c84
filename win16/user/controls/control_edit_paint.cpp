// How an edit looks: its text on the WM_CTLCOLOR background, the selection
// in the highlight colours while it has the focus, and a steady caret.
#include <algorithm>

#include "user/controls/control_colour.h"
#include "user/controls/control_common.h"
#include "user/controls/control_draw.h"
#include "user/controls/control_edit.h"

namespace win16::user {
namespace {

// A run of text from byte `from` up to but not including `to`, drawn in one style.
struct Piece {
    size_t from;
    size_t to;
    bool selected;
};

void DrawPiece(HDC hdc, const TextMeasure& measure, const EditState& state, const Piece& piece, int top, int height) {
    // Leaves out what is scrolled off to the left. With first_visible at 5, a piece 3 to 8 draws 5
    // to 8, and a piece 0 to 4 draws nothing.
    const size_t from = std::max(piece.from, state.first_visible);
    if (from >= piece.to) return;
    const std::string shown = ShownText(state, from, piece.to);
    const int x = EditX(measure, state, from);
    if (piece.selected) {
        FillColour(hdc, RECT{x, top, x + measure.Width(shown), top + height}, GetSysColor(COLOR_HIGHLIGHT));
        const COLORREF old_colour = SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        // In opaque mode TextOut would paint the DC's background colour over the highlight.
        const int old_mode = SetBkMode(hdc, TRANSPARENT);
        TextOut(hdc, x, top, shown.c_str(), static_cast<int>(shown.size()));
        SetBkMode(hdc, old_mode);
        SetTextColor(hdc, old_colour);
        return;
    }
    TextOut(hdc, x, top, shown.c_str(), static_cast<int>(shown.size()));
}

}  // namespace

void PaintEdit(HWND hwnd, HDC hdc, const EditState& state) {
    const RECT client = ClientRect(hwnd);
    FillRect(hdc, &client, ParentColour(hwnd, hdc, CTLCOLOR_EDIT));
    const Selected font(hdc, ControlFont(state.font));
    // Measures in the same font as the DC draws with, so that the pieces and the caret meet the
    // characters.
    const TextMeasure measure(state.font);
    const int height = measure.Height();
    const int top = EditTextTop(hwnd, height);
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    const EditText& text = state.text;
    const bool show_selection = text.HasSelection() && (state.focused || (StyleOf(hwnd) & ES_NOHIDESEL));
    const size_t end = text.Text().size();
    if (show_selection) {
        // The three pieces cover the text without gaps: in a text of 6 bytes with 2 to 4 selected
        // they are 0 to 2, 2 to 4 and 4 to 6. Empty ones draw nothing.
        DrawPiece(hdc, measure, state, Piece{0, text.SelectionStart(), false}, top, height);
        DrawPiece(hdc, measure, state, Piece{text.SelectionStart(), text.SelectionEnd(), true}, top, height);
        DrawPiece(hdc, measure, state, Piece{text.SelectionEnd(), end, false}, top, height);
    } else {
        DrawPiece(hdc, measure, state, Piece{0, end, false}, top, height);
    }
    // The caret inverts what is under it, so it must come after the text. Since each paint starts
    // from a fresh background, it is not inverted twice.
    if (state.focused) PatBlt(hdc, EditX(measure, state, text.Caret()), top, 1, height, DSTINVERT);
}

}  // namespace win16::user
