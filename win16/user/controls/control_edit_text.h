// The text of a single-line edit: code page 932 bytes with a caret and a
// selection, both always on character boundaries, so that no edit ever
// splits a double-byte character.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace win16::user {

class EditText {
public:
    const std::string& Text() const { return text_; }
    // Replaces the text; the caret goes to its start.
    void SetText(std::string text);

    size_t Caret() const { return caret_; }
    size_t Anchor() const { return anchor_; }
    size_t SelectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    size_t SelectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
    bool HasSelection() const { return anchor_ != caret_; }
    std::string SelectedText() const;

    // Positions are moved back to the start of the character they fall in
    // and held to the text.
    void Select(size_t anchor, size_t caret);
    void SelectAll() { Select(0, text_.size()); }

    enum class Move { kLeft, kRight, kHome, kEnd };
    // Without `extend` a selection collapses (Left to its start, Right to
    // its end).
    void MoveCaret(Move move, bool extend);
    // The start of the character at `pos` or before it.
    size_t Boundary(size_t pos) const;
    size_t NextBoundary(size_t pos) const;
    size_t PreviousBoundary(size_t pos) const;

    // Replaces the selection with as much of `insert` as keeps the text
    // within `limit` bytes (whole characters only). The bytes inserted, or
    // none when the limit left no room for any of it.
    std::optional<size_t> Replace(std::string_view insert, size_t limit);
    // Backspace and Delete: the selection, else the character before or
    // after the caret. False when there was nothing to delete.
    bool DeleteBackward();
    bool DeleteForward();

    // One step back: the text and selection as they were before the last
    // change.
    bool CanUndo() const { return undo_.has_value(); }
    bool Undo();
    void ForgetUndo() { undo_.reset(); }

private:
    struct Snapshot {
        std::string text;
        size_t anchor = 0;
        size_t caret = 0;
    };

    void Remember() { undo_ = Snapshot{text_, anchor_, caret_}; }
    void EraseSelection();

    std::string text_;
    size_t anchor_ = 0;
    size_t caret_ = 0;
    std::optional<Snapshot> undo_;
};

}  // namespace win16::user
