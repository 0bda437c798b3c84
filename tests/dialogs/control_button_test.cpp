// Buttons: the check functions, the mouse, and how each kind reports.
#include "dialog_fixture.h"

namespace dialog_test {
namespace {

class ButtonTest : public DialogTest {};

POINT Middle(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return POINT{r.right / 2, r.bottom / 2};
}

TEST_F(ButtonTest, CheckFunctionsSetWhatEachKindCanShow) {
    Open(IDD_CONTROLS);
    const HWND d = Dialog();
    CheckDlgButton(d, IDC_CHECK, 1);
    EXPECT_EQ(IsDlgButtonChecked(d, IDC_CHECK), 1u);
    CheckDlgButton(d, IDC_CHECK, 2);
    EXPECT_EQ(IsDlgButtonChecked(d, IDC_CHECK), 1u) << "a two-state box has no third state";
    CheckDlgButton(d, IDC_THREE, 2);
    EXPECT_EQ(IsDlgButtonChecked(d, IDC_THREE), 2u);
    CheckDlgButton(d, IDOK, 1);
    EXPECT_EQ(IsDlgButtonChecked(d, IDOK), 0u) << "a push button has no check";

    CheckRadioButton(d, IDC_RADIO1, IDC_RADIO3, IDC_RADIO2);
    EXPECT_EQ(IsDlgButtonChecked(d, IDC_RADIO1), 0u);
    EXPECT_EQ(IsDlgButtonChecked(d, IDC_RADIO2), 1u);
    CheckRadioButton(d, IDC_RADIO1, IDC_RADIO3, IDC_RADIO3);
    EXPECT_EQ(IsDlgButtonChecked(d, IDC_RADIO2), 0u);
    EXPECT_EQ(IsDlgButtonChecked(d, IDC_RADIO3), 1u) << "a disabled one can be checked";
    // Ids of the range that are no control are passed over.
    EXPECT_TRUE(CheckRadioButton(d, IDC_RADIO1 - 5, IDC_RADIO1, IDC_RADIO1));
    EXPECT_EQ(IsDlgButtonChecked(d, IDC_RADIO1), 1u);
    EXPECT_EQ(IsDlgButtonChecked(d, 9999), 0u);
}

TEST_F(ButtonTest, AClickIsAPressAndAReleaseOverTheButton) {
    Open(IDD_CONTROLS);
    const HWND button = Item(IDC_AUTOCHECK);
    Log().commands.clear();
    Click(button, Middle(button));
    EXPECT_EQ(IsDlgButtonChecked(Dialog(), IDC_AUTOCHECK), 1u);
    EXPECT_EQ(GetFocus(), button) << "a press takes the focus";
    EXPECT_EQ(GetCapture(), 0) << "the release gives the mouse back";

    // Pressed, dragged off and released there: nothing.
    PostMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    Pump();
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
    PostMessage(button, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-20, -20));
    Pump();
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << "it springs back while the mouse is away";
    PostMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(-20, -20));
    Pump();
    EXPECT_EQ(IsDlgButtonChecked(Dialog(), IDC_AUTOCHECK), 1u);
    EXPECT_EQ(Log().Count(IDC_AUTOCHECK, BN_CLICKED), 1);

    // A plain check box only reports; its dialog checks it.
    Click(Item(IDC_CHECK), Middle(Item(IDC_CHECK)));
    EXPECT_EQ(IsDlgButtonChecked(Dialog(), IDC_CHECK), 0u);
    EXPECT_EQ(Log().Count(IDC_CHECK, BN_CLICKED), 1);
    // The third state comes between checked and unchecked.
    for (UINT expected : {1u, 2u, 0u}) {
        Click(Item(IDC_THREE), Middle(Item(IDC_THREE)));
        EXPECT_EQ(IsDlgButtonChecked(Dialog(), IDC_THREE), expected);
    }
}

TEST_F(ButtonTest, AutomaticRadioButtonsShareOneCheckPerGroup) {
    Open(IDD_CONTROLS);
    Click(Item(IDC_AUTORADIO2), Middle(Item(IDC_AUTORADIO2)));
    EXPECT_EQ(IsDlgButtonChecked(Dialog(), IDC_AUTORADIO2), 1u);
    Click(Item(IDC_AUTORADIO1), Middle(Item(IDC_AUTORADIO1)));
    EXPECT_EQ(IsDlgButtonChecked(Dialog(), IDC_AUTORADIO1), 1u);
    EXPECT_EQ(IsDlgButtonChecked(Dialog(), IDC_AUTORADIO2), 0u);
    // Another group is left alone.
    CheckDlgButton(Dialog(), IDC_RADIO1, 1);
    Click(Item(IDC_AUTORADIO2), Middle(Item(IDC_AUTORADIO2)));
    EXPECT_EQ(IsDlgButtonChecked(Dialog(), IDC_RADIO1), 1u);
}

TEST_F(ButtonTest, GroupBoxesNeitherClickNorTakeTheMouse) {
    Open(IDD_CONTROLS);
    Log().commands.clear();
    const HWND group = CreateWindow("BUTTON", "Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, 0, 50, 50, Dialog(),
                                    static_cast<HMENU>(500), 0, nullptr);
    Click(group, POINT{5, 5});
    EXPECT_EQ(Log().Count(500, BN_CLICKED), 0);
    EXPECT_EQ(SendMessage(group, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    // Frames and labels let a click through to the controls they lie under.
    EXPECT_EQ(SendMessage(group, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    EXPECT_EQ(SendMessage(Item(IDC_PANEL), WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    EXPECT_EQ(SendMessage(Item(IDC_RADIO1), WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_RADIOBUTTON);
    EXPECT_EQ(SendMessage(Item(IDOK), WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

}  // namespace
}  // namespace dialog_test
