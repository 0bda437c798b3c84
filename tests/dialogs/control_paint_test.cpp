// What the controls look like: WM_CTLCOLOR for every kind of control and
// the dialog, and the pixels of buttons, marks, statics and edits.
#include <map>

#include "dialog_fixture.h"

namespace dialog_test {
namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(192, 192, 192);
constexpr COLORREF kDarkGrey = RGB(128, 128, 128);
constexpr COLORREF kGreen = RGB(0, 128, 0);

class PaintTest : public DialogTest {
protected:
    RECT Client(HWND hwnd) {
        RECT r{};
        GetClientRect(hwnd, &r);
        return r;
    }
};

TEST_F(PaintTest, EveryControlAsksItsDialogForColours) {
    Open(IDD_CONTROLS);
    std::map<HWND, int> kinds;
    for (const auto& [control, type] : Log().colours) kinds[control] = type;
    const struct {
        int id;
        int type;
    } expected[] = {
        {IDC_EDIT, CTLCOLOR_EDIT},     {IDC_READONLY, CTLCOLOR_EDIT},   {IDC_RADIO1, CTLCOLOR_BTN},
        {IDC_CHECK, CTLCOLOR_BTN},     {IDOK, CTLCOLOR_BTN},            {IDC_LIST, CTLCOLOR_LISTBOX},
        {IDC_COMBO, CTLCOLOR_LISTBOX}, {IDC_HSCROLL, CTLCOLOR_SCROLLBAR}, {IDC_LEFT, CTLCOLOR_STATIC},
        {IDC_PANEL, CTLCOLOR_STATIC},  {IDC_FACE, CTLCOLOR_STATIC},
    };
    for (const auto& e : expected) {
        ASSERT_TRUE(kinds.contains(Item(e.id))) << e.id;
        EXPECT_EQ(kinds[Item(e.id)], e.type) << e.id;
    }
    EXPECT_EQ(kinds[Dialog()], CTLCOLOR_DLG);
    EXPECT_FALSE(kinds.contains(Item(IDC_BLACK))) << "rectangles draw in the system colours";
}

TEST_F(PaintTest, TheBrushAnsweredPaintsTheBackgrounds) {
    const HBRUSH green = CreateSolidBrush(kGreen);
    Log().brush = green;
    Open(IDD_CONTROLS);
    EXPECT_EQ(Pixel(Dialog(), 2, Client(Dialog()).bottom - 2), kGreen) << "the dialog's own background";
    EXPECT_EQ(Pixel(Item(IDC_LEFT), Client(Item(IDC_LEFT)).right - 1, 1), kGreen);
    EXPECT_EQ(Pixel(Item(IDC_EDIT), Client(Item(IDC_EDIT)).right - 2, 2), kGreen);
    EXPECT_EQ(Pixel(Item(IDC_CHECK), Client(Item(IDC_CHECK)).right - 1, 1), kGreen);
    EXPECT_EQ(Pixel(Item(IDOK), 0, 0), kGreen) << "a push button's rounded corner";
    EXPECT_EQ(Pixel(Item(IDC_BLACK), 3, 3), kBlack);
    // The panel's border is black, its inside the brush.
    EXPECT_EQ(Pixel(Item(IDC_PANEL), 1, 1), kGreen);
    EXPECT_EQ(Pixel(Item(IDC_PANEL), -1, -1), kBlack);
    DestroyWindow(Dialog());
    DeleteObject(green);
}

TEST_F(PaintTest, WithoutAnAnswerDialogsAreWhite) {
    Open(IDD_CONTROLS);
    EXPECT_EQ(Pixel(Dialog(), 2, Client(Dialog()).bottom - 2), kWhite);
    EXPECT_EQ(Pixel(Item(IDC_LEFT), Client(Item(IDC_LEFT)).right - 1, 1), kWhite);
}

TEST_F(PaintTest, PushButtonsAreGreyWithBevelsAndTheDefaultHasAThickerBorder) {
    Open(IDD_CONTROLS);
    const HWND plain = Item(IDCANCEL);
    const RECT r = Client(plain);
    EXPECT_EQ(Pixel(plain, r.right / 2, 0), kBlack) << "the outline";
    EXPECT_EQ(Pixel(plain, r.right / 2, 1), kWhite) << "the highlight along the top";
    EXPECT_EQ(Pixel(plain, 1, r.bottom / 2), kWhite) << "and the left";
    EXPECT_EQ(Pixel(plain, r.right / 2, r.bottom - 2), kDarkGrey) << "a two-pixel shadow";
    EXPECT_EQ(Pixel(plain, r.right / 2, r.bottom - 3), kDarkGrey);
    EXPECT_EQ(Pixel(plain, r.right - 2, r.bottom / 2), kDarkGrey);
    EXPECT_EQ(Pixel(plain, 3, 3), kGrey) << "the face";

    const HWND default_button = Item(IDOK);
    EXPECT_EQ(Pixel(default_button, r.right / 2, 1), kBlack) << "the default button's second line";
    EXPECT_EQ(Pixel(default_button, r.right / 2, 2), kWhite);

    // Pressed in: the shadow moves to the top and left.
    SendMessage(plain, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(Pixel(plain, r.right / 2, 1), kDarkGrey);
    EXPECT_EQ(Pixel(plain, r.right / 2, r.bottom - 2), kGrey);
}

TEST_F(PaintTest, CheckBoxesShowAnXAndRadioButtonsADot) {
    Open(IDD_CONTROLS);
    const HWND box = Item(IDC_CHECK);
    const int middle = Client(box).bottom / 2;
    const COLORREF before = Pixel(box, 6, middle);
    CheckDlgButton(Dialog(), IDC_CHECK, 1);
    const COLORREF after = Pixel(box, 6, middle);
    EXPECT_EQ(before, kWhite);
    EXPECT_EQ(after, kBlack) << "the cross meets in the middle of the box";
    EXPECT_EQ(Pixel(box, 0, middle), kBlack) << "the box's frame";

    const HWND radio = Item(IDC_RADIO1);
    const int radio_middle = Client(radio).bottom / 2;
    EXPECT_EQ(Pixel(radio, 6, radio_middle), kWhite);
    CheckDlgButton(Dialog(), IDC_RADIO1, 1);
    EXPECT_EQ(Pixel(radio, 6, radio_middle), kBlack);
}

TEST_F(PaintTest, AnIconStaticDrawsItsIcon) {
    Open(IDD_CONTROLS);
    EXPECT_EQ(Pixel(Item(IDC_FACE), 4, 4), RGB(255, 0, 0));
    EXPECT_EQ(Pixel(Item(IDC_FACE), 28, 28), RGB(0, 0, 255));
}

TEST_F(PaintTest, AFocusedEditShowsItsSelectionInTheHighlightColours) {
    Open(IDD_CONTROLS);
    const HWND edit = Item(IDC_EDIT);
    SetWindowText(edit, "    ");  // blanks: nothing of the text covers the highlight
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 4));
    const int middle = Client(edit).bottom / 2;
    EXPECT_EQ(Pixel(edit, 4, middle), RGB(0, 0, 128));
    SetFocus(Item(IDC_OTHER));
    EXPECT_NE(Pixel(edit, 4, middle), RGB(0, 0, 128)) << "hidden without the focus";
}

}  // namespace
}  // namespace dialog_test
