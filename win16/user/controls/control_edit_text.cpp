/*
 * Edits a string of code page 932 bytes through two byte offsets, the anchor and the caret. Moves
 * and selections find their offsets by walking whole characters, and every deletion comes down to
 * erasing the range between anchor and caret. Replacing and deleting save one snapshot before they
 * touch the text, and undoing swaps that snapshot with the present state. Setting a new text drops
 * the snapshot.
 */
#include "user/controls/control_edit_text.h"

#include <algorithm>

#include "kernel/dbcs.h"

namespace win16::user {

void EditText::SetText(std::string text) {
    text_ = std::move(text);
    anchor_ = caret_ = 0;
    undo_.reset();
}

std::string EditText::SelectedText() const { return text_.substr(SelectionStart(), SelectionEnd() - SelectionStart()); }

// Walks from the start of the text, because a trail byte may have the value of a lead byte or a
// letter and cannot be told apart on its own. With a double-byte character at 0, position 1 gives
// 0.
size_t EditText::Boundary(size_t pos) const {
    if (pos >= text_.size()) return text_.size();
    size_t at = 0;
    while (at < text_.size()) {
        const size_t next = at + dbcs::CharLength(text_, at);
        if (next > pos) return at;
        at = next;
    }
    return text_.size();
}

size_t EditText::NextBoundary(size_t pos) const {
    if (pos >= text_.size()) return text_.size();
    return pos + dbcs::CharLength(text_, pos);
}

size_t EditText::PreviousBoundary(size_t pos) const { return pos == 0 ? 0 : Boundary(pos - 1); }

void EditText::Select(size_t anchor, size_t caret) {
    anchor_ = Boundary(anchor);
    caret_ = Boundary(caret);
}

void EditText::MoveCaret(Move move, bool extend) {
    size_t target = caret_;
    switch (move) {
        case Move::kLeft:
            target = (!extend && HasSelection()) ? SelectionStart() : PreviousBoundary(caret_);
            break;
        case Move::kRight:
            target = (!extend && HasSelection()) ? SelectionEnd() : NextBoundary(caret_);
            break;
        case Move::kHome: target = 0; break;
        case Move::kEnd: target = text_.size(); break;
    }
    caret_ = target;
    if (!extend) anchor_ = target;
}

void EditText::EraseSelection() {
    const size_t start = SelectionStart();
    text_.erase(start, SelectionEnd() - start);
    anchor_ = caret_ = start;
}

std::optional<size_t> EditText::Replace(std::string_view insert, size_t limit) {
    const size_t kept = text_.size() - (SelectionEnd() - SelectionStart());
    // Selected bytes count as room: 10 bytes with 4 selected and a limit of 8 keep 6 and leave 2.
    // A text already over the limit gives 0 instead of wrapping round.
    const size_t room = limit > kept ? limit - kept : 0;
    const std::string_view fitted = dbcs::CutToFit(insert, room);
    // Returns before Remember, so the selection and the undo step survive a refused insert.
    if (fitted.empty() && !insert.empty()) return std::nullopt;
    if (fitted.empty() && !HasSelection()) return 0;
    Remember();
    EraseSelection();
    text_.insert(caret_, fitted);
    caret_ += fitted.size();
    anchor_ = caret_;
    return fitted.size();
}

bool EditText::DeleteBackward() {
    if (!HasSelection()) {
        if (caret_ == 0) return false;
        Remember();
        // Set after the snapshot, so that Undo restores a bare caret and not this temporary
        // selection.
        anchor_ = PreviousBoundary(caret_);
    } else {
        Remember();
    }
    EraseSelection();
    return true;
}

bool EditText::DeleteForward() {
    if (!HasSelection()) {
        if (caret_ >= text_.size()) return false;
        Remember();
        anchor_ = NextBoundary(caret_);
    } else {
        Remember();
    }
    EraseSelection();
    return true;
}

bool EditText::Undo() {
    if (!undo_) return false;
    // Undoing again brings the change back, as the edit controls did.
    Snapshot before = std::move(*undo_);
    undo_ = Snapshot{text_, anchor_, caret_};
    text_ = std::move(before.text);
    anchor_ = std::min(before.anchor, text_.size());
    caret_ = std::min(before.caret, text_.size());
    return true;
}

}  // namespace win16::user
