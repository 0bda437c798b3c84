// The behaviour of single-line edits: typing (double-byte characters arrive
// as two WM_CHARs and go in whole), the caret keys, the mouse, the limit,
// read-only edits and the clipboard.
#include <algorithm>
#include <cstring>

#include "kernel/cp932.h"
#include "kernel/dbcs.h"
#include "user/controls/control_classes.h"
#include "user/controls/control_clipboard.h"
#include "user/controls/control_common.h"
#include "user/controls/control_draw.h"
#include "user/controls/control_edit.h"
#include "user/windows/context.h"
#include "user/controls/control_state.h"
#include "user/frame/text.h"
#include "user/windows/window_ops.h"

namespace win16::user {
namespace {

// One table of states serves all edits, made at the first call. The handlers look their window up
// here each time and do nothing of their own when it has no state.
WindowStates<EditState>& Edits() {
    static WindowStates<EditState> states(kControlSerialOffset);
    return states;
}

bool ReadOnly(HWND hwnd) { return (StyleOf(hwnd) & ES_READONLY) != 0; }

// ES_UPPERCASE and ES_LOWERCASE change ASCII letters only.
std::string Cased(HWND hwnd, std::string_view text) {
    const DWORD style = StyleOf(hwnd);
    std::string out(text);
    if (!(style & (ES_UPPERCASE | ES_LOWERCASE))) return out;
    // Steps by whole characters, because the second byte of a double-byte character can have the
    // value of an ASCII letter (0x61 is also 'a') and must not change.
    for (size_t i = 0; i < out.size(); i += dbcs::CharLength(out, i)) {
        char& c = out[i];
        if ((style & ES_UPPERCASE) && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if ((style & ES_LOWERCASE) && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// An input method shows what is being composed over the caret of the
// field that has the keyboard.
void TellCaret(HWND hwnd, const EditState& state) {
    const HWND window = TopLevelOf(hwnd);
    if (!state.focused) {
        // Without the focus there is no caret to report, so the last position is withdrawn.
        Screen().TextCaretMoved(window, std::nullopt);
        return;
    }
    const TextMeasure measure(state.font);
    TEXTMETRIC tm{};
    GetTextMetrics(measure.Get(), &tm);
    // The point reported is on the baseline: the top of the line plus the font's ascent.
    POINT at{EditX(measure, state, state.text.Caret()), EditTextTop(hwnd, tm.tmHeight) + tm.tmAscent};
    ClientToScreen(hwnd, &at);
    RECT frame{};
    GetWindowRect(window, &frame);
    // The position is relative to the top-level window's outer frame, not its client area. A caret
    // at screen (130, 90) in a window at (100, 50) is reported as (30, 40).
    Screen().TextCaretMoved(window, TextCaret{POINT{at.x - frame.left, at.y - frame.top}, tm.tmHeight});
}

// Scrolling comes first, so that the redraw and the reported caret both use the new scroll
// position.
void Show(HWND hwnd) {
    EditState* state = Edits().Find(hwnd);
    if (state != nullptr) ScrollToCaret(hwnd, *state);
    RedrawNow(hwnd);
    if (state != nullptr && state->focused) TellCaret(hwnd, *state);
}

// After every change of the text: EN_UPDATE before it shows, EN_CHANGE after.
void TextChanged(HWND hwnd, bool by_user) {
    // Only changes through the user's paths or EM_REPLACESEL set the flag; SetText passes false
    // and has cleared it just before.
    if (EditState* state = Edits().Find(hwnd); state != nullptr && by_user) state->modified = true;
    NotifyParent(hwnd, EN_UPDATE);
    // Show looks the state up again, since the parent has run its own code during EN_UPDATE.
    Show(hwnd);
    NotifyParent(hwnd, EN_CHANGE);
}

// Replaces the selection; false (and EN_MAXTEXT) when nothing fitted.
bool Insert(HWND hwnd, std::string_view text) {
    EditState* state = Edits().Find(hwnd);
    if (state == nullptr) return false;
    // An edit that does not scroll refuses text that is too wide as a whole; it does not take the
    // part that would fit.
    if (!(StyleOf(hwnd) & ES_AUTOHSCROLL) && !FitsWidth(hwnd, *state, text)) {
        NotifyParent(hwnd, EN_MAXTEXT);
        return false;
    }
    // The result is the number of bytes that went in, which the limit can make smaller than the
    // text. If 4 of 10 bytes go in, the parent gets EN_UPDATE and EN_CHANGE for the 4, then
    // EN_MAXTEXT, and the result is still true.
    const std::optional<size_t> inserted = state->text.Replace(text, state->limit);
    if (!inserted) {
        NotifyParent(hwnd, EN_MAXTEXT);
        return false;
    }
    const bool cut_short = *inserted < text.size();
    TextChanged(hwnd, true);
    if (cut_short) NotifyParent(hwnd, EN_MAXTEXT);
    return true;
}

void Copy(HWND hwnd) {
    const EditState* state = Edits().Find(hwnd);
    // A password never reaches the clipboard by this way.
    if (state == nullptr || !state->text.HasSelection() || state->password != 0) return;
    Clipboard().SetText(state->text.SelectedText());
}

void DeleteSelection(HWND hwnd) {
    EditState* state = Edits().Find(hwnd);
    if (state == nullptr || ReadOnly(hwnd) || !state->text.HasSelection()) return;
    // With a selection present, DeleteForward removes the selection and not the next character.
    state->text.DeleteForward();
    TextChanged(hwnd, true);
}

// In a read-only edit this only copies, because DeleteSelection returns early.
void Cut(HWND hwnd) {
    Copy(hwnd);
    DeleteSelection(hwnd);
}

// A single-line edit takes the clipboard's first line.
void Paste(HWND hwnd) {
    if (ReadOnly(hwnd)) return;
    const std::optional<std::string> text = Clipboard().Text();
    if (!text) return;
    // Without a line break this is npos, and substr then takes the whole text.
    const size_t end = text->find_first_of("\r\n");
    Insert(hwnd, Cased(hwnd, std::string_view(*text).substr(0, end)));
}

void Undo(HWND hwnd) {
    EditState* state = Edits().Find(hwnd);
    // When there is nothing to undo the parent hears nothing.
    if (state == nullptr || ReadOnly(hwnd) || !state->text.Undo()) return;
    TextChanged(hwnd, true);
}

void Delete(HWND hwnd, bool backward) {
    EditState* state = Edits().Find(hwnd);
    if (state == nullptr || ReadOnly(hwnd)) return;
    // The text reports whether anything went, so Backspace at the start or Delete at the end sends
    // no notifications.
    if (backward ? state->text.DeleteBackward() : state->text.DeleteForward()) TextChanged(hwnd, true);
}

LRESULT KeyDown(HWND hwnd, WPARAM key) {
    EditState* state = Edits().Find(hwnd);
    if (state == nullptr) return 0;
    // GetKeyState sets the high bit while the key is down, which makes the SHORT negative.
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    switch (key) {
        // The caret keys leave the switch to reach Show below. The editing keys return at once, as
        // TextChanged has already shown their result. Shift keeps the anchor, so the selection
        // grows.
        case VK_LEFT: state->text.MoveCaret(EditText::Move::kLeft, shift); break;
        case VK_RIGHT: state->text.MoveCaret(EditText::Move::kRight, shift); break;
        case VK_HOME: state->text.MoveCaret(EditText::Move::kHome, shift); break;
        case VK_END: state->text.MoveCaret(EditText::Move::kEnd, shift); break;
        case VK_DELETE:
            if (shift) {
                Cut(hwnd);
            } else {
                Delete(hwnd, false);
            }
            return 0;
        case VK_INSERT:
            if (shift) Paste(hwnd);
            if (control) Copy(hwnd);
            return 0;
        default: return 0;
    }
    Show(hwnd);
    return 0;
}

void Type(HWND hwnd, std::string_view character) {
    if (ReadOnly(hwnd)) return;
    Insert(hwnd, Cased(hwnd, character));
}

LRESULT Character(HWND hwnd, WPARAM wParam) {
    EditState* state = Edits().Find(hwnd);
    if (state == nullptr) return 0;
    const char c = static_cast<char>(wParam);
    // This test precedes the control codes and the lead byte test, since the second byte belongs
    // to the pair whatever its value. Bytes 0x83 and 0x41 go in as one character, not as a
    // character and an 'A'.
    if (state->lead_byte) {
        const char pair[2] = {*state->lead_byte, c};
        // Cleared before Type, whose notifications run the parent's code; a WM_CHAR sent from
        // there must not find the old half.
        state->lead_byte.reset();
        Type(hwnd, std::string_view(pair, 2));
        return 0;
    }
    switch (c) {
        case '\b': Delete(hwnd, true); return 0;
        // Ctrl with a letter arrives as the letter's place in the alphabet: C is 0x03, V 0x16, X
        // 0x18 and Z 0x1A.
        case 0x03: Copy(hwnd); return 0;
        case 0x16: Paste(hwnd); return 0;
        case 0x18: Cut(hwnd); return 0;
        case 0x1A: Undo(hwnd); return 0;
        default: break;
    }
    // Where char is signed, bytes from 0x80 up are negative and would be dropped as control codes
    // by the next test.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return 0;
    if (cp932::IsLeadByte(byte)) {
        state->lead_byte = c;
        return 0;
    }
    Type(hwnd, std::string_view(&c, 1));
    return 0;
}

LRESULT MouseDown(HWND hwnd, LPARAM lParam) {
    // SetFocus runs Focus and the parent's handlers before it returns, so the state is looked up
    // only afterwards.
    if (GetFocus() != hwnd) SetFocus(hwnd);
    EditState* state = Edits().Find(hwnd);
    if (state == nullptr) return 0;
    const TextMeasure measure(state->font);
    const size_t at = EditOffsetAt(measure, *state, PointFrom(lParam).x);
    // With Shift the old anchor stays and the selection stretches to the click; without it, both
    // ends go to the click and nothing is selected.
    state->text.Select(GetKeyState(VK_SHIFT) < 0 ? state->text.Anchor() : at, at);
    state->selecting = true;
    // The capture keeps the moves and the button's release coming when the mouse leaves the edit.
    SetCapture(hwnd);
    Show(hwnd);
    return 0;
}

LRESULT MouseMove(HWND hwnd, LPARAM lParam) {
    EditState* state = Edits().Find(hwnd);
    if (state == nullptr || !state->selecting) return 0;
    const TextMeasure measure(state->font);
    // PointFrom gives signed coordinates, so a drag past the left edge yields a negative x and not
    // a huge one.
    state->text.Select(state->text.Anchor(), EditOffsetAt(measure, *state, PointFrom(lParam).x));
    Show(hwnd);
    return 0;
}

LRESULT MouseUp(HWND hwnd) {
    EditState* state = Edits().Find(hwnd);
    if (state == nullptr || !state->selecting) return 0;
    // Cleared before the capture goes, so that a mouse move arriving later no longer changes the
    // selection.
    state->selecting = false;
    if (GetCapture() == hwnd) ReleaseCapture();
    return 0;
}

// A double click takes the word: the run of characters between blanks.
LRESULT DoubleClick(HWND hwnd, LPARAM lParam) {
    EditState* state = Edits().Find(hwnd);
    if (state == nullptr) return 0;
    const TextMeasure measure(state->font);
    const EditText& text = state->text;
    const std::string& s = text.Text();
    // Both ends walk outwards from the click by whole characters until a blank. In "ab cd" a click
    // at offset 4 selects 3 to 5; one at offset 2, before the blank, selects 0 to 2.
    size_t start = EditOffsetAt(measure, *state, PointFrom(lParam).x);
    size_t end = start;
    while (start > 0 && s[text.PreviousBoundary(start)] != ' ') start = text.PreviousBoundary(start);
    while (end < s.size() && s[end] != ' ') end = text.NextBoundary(end);
    state->text.Select(start, end);
    Show(hwnd);
    return 0;
}

void Focus(HWND hwnd, bool focused) {
    EditState* state = Edits().Find(hwnd);
    if (state == nullptr) return;
    // Set before the redraw, because painting reads it to decide on the caret and the highlight.
    state->focused = focused;
    // A first half typed before the focus moved must not join a byte typed after it.
    state->lead_byte.reset();
    // Losing the focus in the middle of a drag ends the drag, as the button's release would.
    if (!focused && state->selecting) {
        state->selecting = false;
        if (GetCapture() == hwnd) ReleaseCapture();
    }
    RedrawNow(hwnd);
    TellCaret(hwnd, *state);
    NotifyParent(hwnd, focused ? EN_SETFOCUS : EN_KILLFOCUS);
    if (focused) ControlGotFocus(hwnd);
}

LRESULT SetText(HWND hwnd, LPCSTR text) {
    EditState* state = Edits().Find(hwnd);
    if (state == nullptr) return FALSE;
    // The edit's limit is not passed here; it holds for text that goes through Insert.
    state->text.SetText(Cased(hwnd, FromProgram(text)));
    // The old scroll offset belongs to the old text and might fall past the end of the new one or
    // inside a character.
    state->first_visible = 0;
    state->modified = false;
    TextChanged(hwnd, false);
    return TRUE;
}

// EM_SETSEL: the start and end in lParam; an end past the text is its end,
// a start of -1 takes the selection away.
LRESULT SetSelection(HWND hwnd, LPARAM lParam) {
    EditState* state = Edits().Find(hwnd);
    if (state == nullptr) return 0;
    const WORD start = LOWORD(lParam);
    const WORD end = HIWORD(lParam);
    const size_t caret = state->text.Caret();
    // This is -1 as a 16-bit value: the selection collapses to the caret, which stays where it is.
    if (start == 0xFFFF) {
        state->text.Select(caret, caret);
    } else {
        state->text.Select(start, end);
    }
    Show(hwnd);
    return 0;
}

// Insert does not look at ES_READONLY, unlike Type and Paste, which test it first. The program can
// therefore replace text that the user cannot.
LRESULT ReplaceSelection(HWND hwnd, LPCSTR text) {
    Insert(hwnd, Cased(hwnd, FromProgram(text)));
    return 0;
}

LRESULT GetLine(HWND hwnd, LPARAM lParam) {
    const EditState* state = Edits().Find(hwnd);
    auto* buffer = reinterpret_cast<char*>(lParam);
    if (state == nullptr || buffer == nullptr) return 0;
    WORD size = 0;
    // The caller puts the buffer's size in its first WORD. It must be read before the text
    // overwrites it, and by memcpy since the buffer may not be aligned. No terminator is written;
    // the caller has to use the returned length.
    std::memcpy(&size, buffer, sizeof size);
    const std::string_view fitted = dbcs::CutToFit(state->text.Text(), size);
    std::memcpy(buffer, fitted.data(), fitted.size());
    return static_cast<LRESULT>(fitted.size());
}

LRESULT Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    const HDC hdc = BeginPaint(hwnd, &ps);
    // BeginPaint and EndPaint run even without a state, since they validate the window; otherwise
    // WM_PAINT would keep coming.
    if (const EditState* state = Edits().Find(hwnd); state != nullptr && hdc != 0) PaintEdit(hwnd, hdc, *state);
    EndPaint(hwnd, &ps);
    return 0;
}

bool Create(HWND hwnd, const CREATESTRUCT& cs) {
    EditState* state = Edits().Create(hwnd);
    if (state == nullptr) return false;
    if (cs.style & ES_PASSWORD) state->password = '*';
    // The first text goes straight into the state, without notifications. A name that is a
    // resource number is no pointer and must not be read.
    if (cs.lpszName != nullptr && !IS_INTRESOURCE(cs.lpszName)) state->text.SetText(Cased(hwnd, cs.lpszName));
    return true;
}

LRESULT EditMessage(HWND hwnd, EditState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case EM_GETSEL:
            // The start goes in the low word and the end in the high word, as byte offsets.
            return MAKELONG(static_cast<WORD>(state.text.SelectionStart()), static_cast<WORD>(state.text.SelectionEnd()));
        case EM_SETSEL: return SetSelection(hwnd, lParam);
        case EM_REPLACESEL: return ReplaceSelection(hwnd, reinterpret_cast<LPCSTR>(lParam));
        // Zero asks for the default limit, not for an edit that takes nothing.
        case EM_LIMITTEXT: state.limit = wParam == 0 ? kDefaultEditLimit : wParam; return 0;
        case EM_GETMODIFY: return state.modified ? TRUE : FALSE;
        case EM_SETMODIFY: state.modified = wParam != 0; return 0;
        case EM_GETLINECOUNT: return 1;
        case EM_LINEINDEX: return (wParam == 0 || wParam == 0xFFFF) ? 0 : -1;
        case EM_LINELENGTH: return static_cast<LRESULT>(state.text.Text().size());
        case EM_LINEFROMCHAR: return 0;
        case EM_GETLINE: return GetLine(hwnd, lParam);
        case EM_GETFIRSTVISIBLELINE: return static_cast<LRESULT>(state.first_visible);
        case EM_CANUNDO: return state.text.CanUndo() ? TRUE : FALSE;
        case EM_UNDO: Undo(hwnd); return TRUE;
        case EM_EMPTYUNDOBUFFER: state.text.ForgetUndo(); return 0;
        case EM_SETREADONLY:
            // The window's style is the only record of read-only, so the next ReadOnly call sees
            // the change.
            SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? (StyleOf(hwnd) | ES_READONLY) : (StyleOf(hwnd) & ~ES_READONLY)));
            return TRUE;
        case EM_SETPASSWORDCHAR: state.password = static_cast<char>(wParam); RedrawNow(hwnd); return 0;
        // Through BYTE, so that a character from 0x80 up does not come back negative.
        case EM_GETPASSWORDCHAR: return static_cast<BYTE>(state.password);
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

// The window procedure: it makes the state at WM_NCCREATE, drops it at WM_NCDESTROY and hands the
// messages between to the functions above. The text lives in the state, so setting, reading and
// measuring it are answered here and not by DefWindowProc.
LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCCREATE:
            // FALSE here makes the creation of the window fail.
            if (!Create(hwnd, *reinterpret_cast<const CREATESTRUCT*>(lParam))) return FALSE;
            return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_NCDESTROY:
            Edits().Destroy(hwnd);
            return DefWindowProc(hwnd, msg, wParam, lParam);
        // Makes the dialog manager leave characters and arrow keys to the edit, and select its
        // text when Tab reaches it.
        case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_SETTEXT: return SetText(hwnd, reinterpret_cast<LPCSTR>(lParam));
        case WM_GETTEXT: {
            const EditState* state = Edits().Find(hwnd);
            return state != nullptr ? CopyToBuffer(state->text.Text(), reinterpret_cast<LPSTR>(lParam), wParam) : 0;
        }
        case WM_GETTEXTLENGTH: {
            const EditState* state = Edits().Find(hwnd);
            return state != nullptr ? static_cast<LRESULT>(state->text.Text().size()) : 0;
        }
        case WM_SETFONT:
            if (EditState* state = Edits().Find(hwnd)) state->font = static_cast<HFONT>(wParam);
            if (lParam) Show(hwnd);
            return 0;
        case WM_GETFONT: {
            const EditState* state = Edits().Find(hwnd);
            return state != nullptr ? state->font : 0;
        }
        // A new width can put the caret out of view, so this scrolls as well as redraws.
        case WM_SIZE: Show(hwnd); return 0;
        case WM_ENABLE: RedrawNow(hwnd); return 0;
        case WM_SETFOCUS: Focus(hwnd, true); return 0;
        case WM_KILLFOCUS: Focus(hwnd, false); return 0;
        case WM_KEYDOWN: return KeyDown(hwnd, wParam);
        case WM_CHAR: return Character(hwnd, wParam);
        case WM_LBUTTONDOWN: return MouseDown(hwnd, lParam);
        case WM_LBUTTONDBLCLK: return DoubleClick(hwnd, lParam);
        case WM_MOUSEMOVE: return MouseMove(hwnd, lParam);
        case WM_LBUTTONUP: return MouseUp(hwnd);
        case WM_CUT: Cut(hwnd); return 0;
        case WM_COPY: Copy(hwnd); return 0;
        case WM_PASTE: Paste(hwnd); return 0;
        case WM_CLEAR: DeleteSelection(hwnd); return 0;
        case WM_UNDO: Undo(hwnd); return TRUE;
        // PaintEdit fills the whole client area itself; erasing before it would only flicker.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: return Paint(hwnd);
        default: {
            EditState* state = Edits().Find(hwnd);
            // Only the edit messages in this range go on to EditMessage, which can then rely on a
            // state being there.
            if (state == nullptr || msg < EM_GETSEL || msg > EM_GETPASSWORDCHAR) return DefWindowProc(hwnd, msg, wParam, lParam);
            return EditMessage(hwnd, *state, msg, wParam, lParam);
        }
    }
}

}  // namespace win16::user
