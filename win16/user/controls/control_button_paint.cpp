// How buttons look, as Windows 3.1 drew them: grey push buttons with a black
// outline (two pixels for the default one), a white highlight and a
// two-pixel shadow; check boxes with an X; round radio buttons with a dot.
#include <algorithm>
#include <string>

#include "user/controls/control_button.h"
#include "user/controls/control_colour.h"
#include "user/controls/control_common.h"
#include "user/controls/control_draw.h"

namespace win16::user {
namespace {

// The sizes are pixel upper limits: MarkBox shrinks the mark when the control is lower than that.
constexpr int kCheckBoxSize = 13;
constexpr int kRadioSize = 12;
constexpr int kTextGap = 4;

// A rectangle's right and bottom edges are exclusive, so one that spans x to x + 1 and y to y + 1
// is a single pixel.
void Pixel(HDC hdc, int x, int y, COLORREF colour) { FillColour(hdc, RECT{x, y, x + 1, y + 1}, colour); }

// A one-pixel outline without its four corner pixels: the rounded look.
void RoundedOutline(HDC hdc, const RECT& r, COLORREF colour) {
    // For a rectangle from 0,0 to 10,5 this strip covers x 1 to 8 and the left one y 1 to 3, so
    // the corners keep what was painted before.
    FillColour(hdc, RECT{r.left + 1, r.top, r.right - 1, r.top + 1}, colour);
    FillColour(hdc, RECT{r.left + 1, r.bottom - 1, r.right - 1, r.bottom}, colour);
    FillColour(hdc, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, colour);
    FillColour(hdc, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, colour);
}

// The text's own rectangle when drawn with `format` inside `area`.
RECT TextBounds(HDC hdc, const std::string& text, const RECT& area, UINT format) {
    RECT measured = area;
    // The alignment flags are dropped for measuring, so the result is the text's plain size; the
    // alignment is then worked out by hand below.
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &measured, (format & ~(DT_VCENTER | DT_CENTER | DT_RIGHT)) | DT_CALCRECT);
    const int width = measured.right - measured.left;
    const int height = measured.bottom - measured.top;
    int left = area.left;
    // An area from 10 to 110 with text 40 wide gives 10 + (100 - 40) / 2 = 40 as the left edge.
    if (format & DT_CENTER) left = area.left + (area.right - area.left - width) / 2;
    if (format & DT_RIGHT) left = area.right - width;
    int top = area.top;
    if (format & DT_VCENTER) top = area.top + (area.bottom - area.top - height) / 2;
    return RECT{left, top, left + width, top + height};
}

// The label is drawn in the caller's colour, or in grey when the control is disabled, and the DC
// gets its former text colour back. The focus rectangle hugs the text, not the control, so an
// empty label shows none.
void DrawLabel(HDC hdc, const std::string& text, RECT area, UINT format, bool enabled, bool focused, COLORREF colour) {
    const COLORREF old = SetTextColor(hdc, enabled ? colour : GetSysColor(COLOR_GRAYTEXT));
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &area, format);
    SetTextColor(hdc, old);
    if (focused && !text.empty()) {
        RECT focus = Inflated(TextBounds(hdc, text, area, format), 1, 0);
        DrawFocusRect(hdc, &focus);
    }
}

// Works from the outside in, with later layers painted over earlier ones: parent background,
// outline, face, bevel, label. Changing the order would cover finished parts.
void PaintPushButton(HWND hwnd, HDC hdc, const ButtonState& state, const std::string& text) {
    const RECT client = ClientRect(hwnd);
    // The parent's brush goes down first because the rounded outline leaves the four corner pixels
    // bare, and they must match the surroundings.
    FillRect(hdc, &client, ParentColour(hwnd, hdc, CTLCOLOR_BTN));
    const bool is_default = ButtonType(StyleOf(hwnd)) == BS_DEFPUSHBUTTON;
    const COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
    RoundedOutline(hdc, client, black);
    // The default button gets a second, square frame one pixel further in, which is why its face
    // starts at 2 pixels and not at 1.
    if (is_default) FrameColour(hdc, Inflated(client, -1, -1), black);
    const RECT face = Inflated(client, is_default ? -2 : -1, is_default ? -2 : -1);
    FillColour(hdc, face, GetSysColor(COLOR_BTNFACE));
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    int shift = 0;
    if (state.pushed) {
        DrawBevel(hdc, face, shadow, GetSysColor(COLOR_BTNFACE), 1);
        shift = 1;
    } else {
        // Two nested bevels make the raised edge. The highlight is in the outer one alone, while
        // both carry the shadow, which so becomes two pixels wide.
        DrawBevel(hdc, face, GetSysColor(COLOR_BTNHIGHLIGHT), shadow, 1);
        DrawBevel(hdc, Inflated(face, -1, -1), GetSysColor(COLOR_BTNFACE), shadow, 1);
    }
    SetBkMode(hdc, TRANSPARENT);
    // All four edges move by the shift, so the area keeps its size and the centred text moves
    // exactly one pixel right and down while pushed.
    RECT label{face.left + 2 + shift, face.top + 1 + shift, face.right - 2 + shift, face.bottom - 1 + shift};
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    DrawLabel(hdc, text, label, DT_CENTER | DT_VCENTER | DT_SINGLELINE, enabled, state.focused,
              GetSysColor(COLOR_BTNTEXT));
}

void DrawCross(HDC hdc, const RECT& box) {
    const COLORREF black = GetSysColor(COLOR_WINDOWTEXT);
    // For a 13-pixel box this is 9: one diagonal runs from 2,2 to 10,10 and the other from 2,10 to
    // 10,2, crossing at 6,6. A box of 4 pixels or less gets no cross.
    const int inner = box.right - box.left - 4;
    for (int i = 0; i < inner; ++i) {
        Pixel(hdc, box.left + 2 + i, box.top + 2 + i, black);
        Pixel(hdc, box.left + 2 + i, box.bottom - 3 - i, black);
    }
}

RECT MarkBox(const RECT& client, int size, bool left_text) {
    // The mark stays square and is centred vertically: size 13 in a height of 20 leaves 7, so it
    // starts 3 pixels down. In a height of 10 it shrinks to 10.
    const int s = std::min(size, client.bottom - client.top);
    const int top = client.top + (client.bottom - client.top - s) / 2;
    const int left = left_text ? client.right - s : client.left;
    return RECT{left, top, left + s, top + s};
}

void DrawCheckMark(HDC hdc, const RECT& box, const ButtonState& state) {
    const COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
    FrameColour(hdc, box, black);
    const RECT inside = Inflated(box, -1, -1);
    // The indeterminate state is shown by a grey fill and has no cross.
    FillColour(hdc, inside, state.check == BST_INDETERMINATE ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW));
    if (state.pushed) FrameColour(hdc, inside, black);
    if (state.check == BST_CHECKED) DrawCross(hdc, box);
}

void DrawRadioMark(HDC hdc, const RECT& box, const ButtonState& state) {
    const SolidPen pen(GetSysColor(COLOR_WINDOWFRAME));
    const SolidBrush white(GetSysColor(COLOR_WINDOW));
    // Locals are destroyed in reverse order, so the selections end before the pen and brush they
    // refer to.
    const Selected with_pen(hdc, pen.Get());
    {
        const Selected with_brush(hdc, white.Get());
        Ellipse(hdc, box.left, box.top, box.right, box.bottom);
    }
    // With a hollow brush the pushed ring below adds a line and leaves the white disc as it is.
    const Selected hollow(hdc, GetStockObject(NULL_BRUSH));
    if (state.pushed) Ellipse(hdc, box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
    if (state.check == BST_CHECKED) {
        const Selected black(hdc, GetStockObject(BLACK_BRUSH));
        const int w = box.right - box.left;
        // A 12-pixel mark gives 12 / 3 = 4, so the dot spans 4 to 8 inside it.
        Ellipse(hdc, box.left + w / 3, box.top + w / 3, box.right - w / 3, box.bottom - w / 3);
    }
}

void PaintMarkButton(HWND hwnd, HDC hdc, const ButtonState& state, const std::string& text, bool radio) {
    const RECT client = ClientRect(hwnd);
    FillRect(hdc, &client, ParentColour(hwnd, hdc, CTLCOLOR_BTN));
    const bool left_text = (StyleOf(hwnd) & BS_LEFTTEXT) != 0;
    const RECT box = MarkBox(client, radio ? kRadioSize : kCheckBoxSize, left_text);
    if (radio) {
        DrawRadioMark(hdc, box, state);
    } else {
        DrawCheckMark(hdc, box, state);
    }
    const RECT label = left_text ? RECT{client.left, client.top, box.left - kTextGap, client.bottom}
                                 : RECT{box.right + kTextGap, client.top, client.right, client.bottom};
    // ParentColour let the parent choose the text colour on the DC, so it is read back here; push
    // buttons use COLOR_BTNTEXT instead.
    DrawLabel(hdc, text, label, DT_LEFT | DT_VCENTER | DT_SINGLELINE, IsWindowEnabled(hwnd) != FALSE, state.focused,
              GetTextColor(hdc));
}

// A group box draws its frame and its title, and leaves what lies inside.
void PaintGroupBox(HWND hwnd, HDC hdc, const std::string& text) {
    const RECT client = ClientRect(hwnd);
    const HBRUSH brush = ParentColour(hwnd, hdc, CTLCOLOR_BTN);
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    // The top line runs at half the text height, so it passes behind the middle of the title: a
    // height of 16 puts it 8 pixels down.
    FrameColour(hdc, RECT{client.left, client.top + tm.tmHeight / 2, client.right, client.bottom},
                GetSysColor(COLOR_WINDOWFRAME));
    if (text.empty()) return;
    RECT title{client.left + 8, client.top, client.right - 8, client.top + tm.tmHeight};
    RECT bounds = TextBounds(hdc, text, title, DT_LEFT | DT_SINGLELINE);
    // Two pixels of margin on either side break the frame line around the title, and the right end
    // is held inside the client area.
    bounds = RECT{bounds.left - 2, bounds.top, std::min(bounds.right + 2, client.right), bounds.bottom};
    FillRect(hdc, &bounds, brush);
    DrawLabel(hdc, text, title, DT_LEFT | DT_SINGLELINE, IsWindowEnabled(hwnd) != FALSE, false, GetTextColor(hdc));
}

}  // namespace

void PaintButton(HWND hwnd, HDC hdc, const ButtonState& state) {
    // The font must be selected before the painting starts, since the labels and the group box
    // frame are measured with it.
    const Selected font(hdc, ControlFont(state.font));
    const std::string text = WindowText(hwnd);
    switch (ButtonType(StyleOf(hwnd))) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            PaintMarkButton(hwnd, hdc, state, text, false);
            break;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            PaintMarkButton(hwnd, hdc, state, text, true);
            break;
        case BS_GROUPBOX:
            PaintGroupBox(hwnd, hdc, text);
            break;
        // Types without a case of their own, BS_OWNERDRAW among them, are drawn as push buttons
        // when they get here.
        default:
            PaintPushButton(hwnd, hdc, state, text);
            break;
    }
}

}  // namespace win16::user
