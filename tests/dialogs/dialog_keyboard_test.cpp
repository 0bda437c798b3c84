// The dialog manager's keyboard: Tab over the tab stops, the arrows within
// a group, Enter and Esc, mnemonics; and the default button.
#include "dialog_fixture.h"

namespace dialog_test {
namespace {

class DialogKeyboardTest : public DialogTest {};

TEST_F(DialogKeyboardTest, TabVisitsTheEnabledVisibleTabStopsInTemplateOrder) {
    Open(IDD_CONTROLS);
    // The read-only edit has no tab stop; Gamma is disabled and has none.
    const int order[] = {IDC_EDIT, IDC_RADIO1, IDC_AUTORADIO1, IDC_CHECK, IDC_AUTOCHECK, IDC_THREE,
                         IDOK, IDCANCEL, IDC_OTHER, IDC_LIST, IDC_COMBO, IDC_HSCROLL};
    ASSERT_EQ(GetFocus(), Item(IDC_EDIT));
    for (size_t i = 1; i < std::size(order); ++i) {
        Key(VK_TAB);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), order[i]) << "step " << i;
    }
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), Item(IDC_EDIT)) << "round to the first";
    KeyWith(VK_SHIFT, VK_TAB);
    EXPECT_EQ(GetFocus(), Item(IDC_HSCROLL)) << "Shift+Tab goes back";

    EnableWindow(Item(IDC_RADIO1), FALSE);
    ShowWindow(Item(IDC_AUTORADIO1), SW_HIDE);
    EXPECT_EQ(GetNextDlgTabItem(Dialog(), Item(IDC_EDIT), FALSE), Item(IDC_CHECK));
    EXPECT_EQ(GetNextDlgTabItem(Dialog(), Item(IDC_CHECK), TRUE), Item(IDC_EDIT));
}

TEST_F(DialogKeyboardTest, TabIntoAnEditSelectsAllItsText) {
    Open(IDD_CONTROLS);
    SetDlgItemText(Dialog(), IDC_EDIT, "hello");
    Key(VK_TAB);
    KeyWith(VK_SHIFT, VK_TAB);
    EXPECT_EQ(SendDlgItemMessage(Dialog(), IDC_EDIT, EM_GETSEL, 0, 0), MAKELONG(0, 5));
}

TEST_F(DialogKeyboardTest, ArrowsMoveWithinTheGroupAndChooseRadioButtons) {
    Open(IDD_CONTROLS);
    SetFocus(Item(IDC_RADIO1));
    Log().commands.clear();
    // Gamma is disabled: the group goes round Alpha and Beta.
    Key(VK_DOWN);
    EXPECT_EQ(GetFocus(), Item(IDC_RADIO2));
    EXPECT_EQ(Log().Count(IDC_RADIO2, BN_CLICKED), 1) << "a plain radio button tells its dialog";
    EXPECT_EQ(IsDlgButtonChecked(Dialog(), IDC_RADIO2), 0u) << "and leaves the check to it";
    Key(VK_DOWN);
    EXPECT_EQ(GetFocus(), Item(IDC_RADIO1));
    Key(VK_UP);
    EXPECT_EQ(GetFocus(), Item(IDC_RADIO2));

    SetFocus(Item(IDC_AUTORADIO1));
    Key(VK_RIGHT);
    EXPECT_EQ(GetFocus(), Item(IDC_AUTORADIO2));
    EXPECT_EQ(IsDlgButtonChecked(Dialog(), IDC_AUTORADIO2), 1u) << "an automatic one checks itself";
    Key(VK_LEFT);
    EXPECT_EQ(IsDlgButtonChecked(Dialog(), IDC_AUTORADIO1), 1u);
    EXPECT_EQ(IsDlgButtonChecked(Dialog(), IDC_AUTORADIO2), 0u) << "and unchecks the others of its group";

    // Check boxes move the focus only.
    SetFocus(Item(IDC_CHECK));
    Key(VK_DOWN);
    EXPECT_EQ(GetFocus(), Item(IDC_AUTOCHECK));
    EXPECT_EQ(IsDlgButtonChecked(Dialog(), IDC_AUTOCHECK), 0u);
    // An edit keeps its arrows.
    SetFocus(Item(IDC_EDIT));
    Key(VK_DOWN);
    EXPECT_EQ(GetFocus(), Item(IDC_EDIT));
}

TEST_F(DialogKeyboardTest, EnterPressesTheFocusedOrTheDefaultButtonAndEscCancels) {
    Open(IDD_CONTROLS);
    const struct {
        int focus;
        WPARAM key;
        WORD command;
    } cases[] = {
        {IDC_EDIT, VK_RETURN, IDOK},         // the default button
        {IDC_OTHER, VK_RETURN, IDC_OTHER},   // a push button with the focus
        {IDC_CHECK, VK_RETURN, IDOK},
        {IDC_EDIT, VK_ESCAPE, IDCANCEL},
        {IDC_OTHER, VK_ESCAPE, IDCANCEL},
    };
    for (const auto& c : cases) {
        SetFocus(Item(c.focus));
        Log().commands.clear();
        Key(c.key);
        ASSERT_EQ(Log().commands.size(), 1u) << c.focus;
        EXPECT_EQ(Log().commands[0].id, c.command) << c.focus;
        EXPECT_EQ(Log().commands[0].control, Item(c.command));
        EXPECT_EQ(Log().commands[0].code, BN_CLICKED);
    }
    // A disabled default button makes Enter do nothing.
    EnableWindow(Item(IDOK), FALSE);
    SetFocus(Item(IDC_EDIT));
    Log().commands.clear();
    Key(VK_RETURN);
    EXPECT_TRUE(Log().commands.empty());
}

TEST_F(DialogKeyboardTest, WithoutADefaultButtonEnterIsIdokAndEscIdcancel) {
    Open(IDD_NODEFAULT);
    ASSERT_EQ(GetFocus(), Item(IDC_EDIT));
    Log().commands.clear();
    Key(VK_RETURN);
    Key(VK_ESCAPE);
    ASSERT_EQ(Log().commands.size(), 2u);
    EXPECT_EQ(Log().commands[0].id, IDOK);
    EXPECT_EQ(Log().commands[0].control, 0) << "there is no control 1";
    EXPECT_EQ(Log().commands[1].id, IDCANCEL);
    EXPECT_EQ(SendMessage(Dialog(), DM_GETDEFID, 0, 0), 0);
}

TEST_F(DialogKeyboardTest, TheFocusedPushButtonIsDrawnAsTheDefault) {
    Open(IDD_CONTROLS);
    auto style = [&](int id) { return GetWindowLong(Item(id), GWL_STYLE) & 0x0F; };
    EXPECT_EQ(SendMessage(Dialog(), DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    SetFocus(Item(IDC_OTHER));
    EXPECT_EQ(style(IDC_OTHER), BS_DEFPUSHBUTTON);
    EXPECT_EQ(style(IDOK), BS_PUSHBUTTON);
    SetFocus(Item(IDC_EDIT));
    EXPECT_EQ(style(IDC_OTHER), BS_PUSHBUTTON);
    EXPECT_EQ(style(IDOK), BS_DEFPUSHBUTTON) << "the dialog's default comes back";

    SendMessage(Dialog(), DM_SETDEFID, IDCANCEL, 0);
    EXPECT_EQ(style(IDCANCEL), BS_DEFPUSHBUTTON);
    EXPECT_EQ(style(IDOK), BS_PUSHBUTTON);
    Log().commands.clear();
    Key(VK_RETURN);
    ASSERT_EQ(Log().commands.size(), 1u);
    EXPECT_EQ(Log().commands[0].id, IDCANCEL);
}

TEST_F(DialogKeyboardTest, MnemonicsPressButtons) {
    Open(IDD_CONTROLS);
    SetFocus(Item(IDC_CHECK));
    Log().commands.clear();
    Type("o");
    EXPECT_EQ(GetFocus(), Item(IDC_OTHER));
    EXPECT_EQ(Log().Count(IDC_OTHER, BN_CLICKED), 1);
    // An edit takes its letters; Alt+letter still reaches the label.
    SetFocus(Item(IDC_EDIT));
    Type("o");
    EXPECT_EQ(GetFocus(), Item(IDC_EDIT));
    PostMessage(Item(IDC_EDIT), WM_SYSCHAR, 'a', 1);
    Pump();
    EXPECT_EQ(GetFocus(), Item(IDC_RADIO1));
    EXPECT_EQ(Log().Count(IDC_RADIO1, BN_CLICKED), 1);
}

TEST_F(DialogKeyboardTest, TheCloseCommandBecomesIdcancel) {
    Open(IDD_CONTROLS);
    Log().commands.clear();
    SendMessage(Dialog(), WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump();
    ASSERT_EQ(Log().commands.size(), 1u);
    EXPECT_EQ(Log().commands[0].id, IDCANCEL);
    EXPECT_EQ(Log().commands[0].control, Item(IDCANCEL));
    EXPECT_TRUE(IsWindow(Dialog())) << "DefDlgProc closes nothing itself";
}

TEST_F(DialogKeyboardTest, SpaceClicksTheFocusedButton) {
    Open(IDD_CONTROLS);
    SetFocus(Item(IDC_AUTOCHECK));
    Log().commands.clear();
    Key(VK_SPACE);
    EXPECT_EQ(IsDlgButtonChecked(Dialog(), IDC_AUTOCHECK), 1u);
    EXPECT_EQ(Log().Count(IDC_AUTOCHECK, BN_CLICKED), 1);
    SetFocus(Item(IDCANCEL));
    Key(VK_SPACE);
    EXPECT_EQ(Log().Count(IDCANCEL, BN_CLICKED), 1);
}

TEST_F(DialogKeyboardTest, TheFocusComesBackWithTheActivation) {
    Open(IDD_CONTROLS);
    SetFocus(Item(IDC_OTHER));
    SetActiveWindow(Owner());
    EXPECT_NE(GetFocus(), Item(IDC_OTHER));
    SetActiveWindow(Dialog());
    EXPECT_EQ(GetFocus(), Item(IDC_OTHER)) << "the control that had it before";
    // A control that is disabled loses the focus; the dialog then gives
    // its next activation's focus to the first tab stop.
    EnableWindow(Item(IDC_OTHER), FALSE);
    EXPECT_EQ(GetFocus(), 0);
    SetActiveWindow(Owner());
    SetActiveWindow(Dialog());
    EXPECT_EQ(GetFocus(), Item(IDC_EDIT));
}

TEST_F(DialogKeyboardTest, ADialogCentresItselfOnTheDesktop) {
    Open(IDD_CONTROLS);
    // As a program centres its dialog: from the rectangles of the desktop
    // and the dialog, the size unchanged.
    RECT screen{}, before{};
    GetWindowRect(GetDesktopWindow(), &screen);
    GetWindowRect(Dialog(), &before);
    const int width = before.right - before.left;
    const int height = before.bottom - before.top;
    SetWindowPos(Dialog(), HWND_TOP, screen.left + (screen.right - screen.left - width) / 2,
                 screen.top + (screen.bottom - screen.top - height) / 2, 0, 0, SWP_NOSIZE);
    RECT after{};
    GetWindowRect(Dialog(), &after);
    EXPECT_EQ(after.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    EXPECT_EQ(after.top, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
    EXPECT_EQ(after.right - after.left, width);
    RECT client{};
    GetClientRect(Dialog(), &client);
    EXPECT_GT(height, client.bottom) << "the frame and caption lie outside the template's size";
}

}  // namespace
}  // namespace dialog_test
