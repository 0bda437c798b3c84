// Dialogs from templates: the controls in dialog units, WM_INITDIALOG and
// its focus rule, modal and modeless dialogs, EndDialog.
#include "dialog_fixture.h"
#include "kernel/module.h"
#include "kernel/resource_table.h"
#include "testing/program_runner.h"
#include "user/dialogs/dialog_template.h"
#include "win16/resource.h"
#include "user/input.h"

namespace dialog_test {
namespace {

using win16::kAppInstance;

RECT ClientRectOf(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return r;
}

// A control's rectangle in its dialog's client coordinates.
RECT PlaceOf(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    POINT corner{r.left, r.top};
    ScreenToClient(GetParent(control), &corner);
    return RECT{corner.x, corner.y, corner.x + r.right - r.left, corner.y + r.bottom - r.top};
}

class DialogBoxTest : public DialogTest {};

TEST_F(DialogBoxTest, ControlsLieWhereTheirDialogUnitsSay) {
    const DWORD units = GetDialogBaseUnits();
    const int cx = LOWORD(units);
    const int cy = HIWORD(units);
    ASSERT_GT(cx, 0);
    ASSERT_GT(cy, 0);
    const HWND dialog = Open(IDD_CONTROLS);
    ASSERT_NE(dialog, 0);
    // Place and size are each scaled and rounded: x * cx / 4, y * cy / 8.
    auto px = [&](int x) { return (x * cx + 2) / 4; };
    auto py = [&](int y) { return (y * cy + 4) / 8; };
    const RECT other = PlaceOf(Item(IDC_OTHER));
    EXPECT_EQ(other.left, px(180));
    EXPECT_EQ(other.top, py(44));
    EXPECT_EQ(other.right - other.left, px(50));
    EXPECT_EQ(other.bottom - other.top, py(14));
    const RECT client = ClientRectOf(dialog);
    EXPECT_EQ(client.right, px(240)) << "the template gives the client area";
    EXPECT_EQ(client.bottom, py(160));

    RECT mapped{4, 8, 12, 16};
    MapDialogRect(dialog, &mapped);
    EXPECT_EQ(mapped.left, px(4));
    EXPECT_EQ(mapped.bottom, py(16));

    // An icon static takes its icon's size.
    const RECT icon = PlaceOf(Item(IDC_FACE));
    EXPECT_EQ(icon.right - icon.left, GetSystemMetrics(SM_CXICON));
    char caption[32] = {};
    GetWindowText(dialog, caption, sizeof caption);
    EXPECT_EQ(std::string(caption), Cp932("コントロール"));
    char class_name[16] = {};
    GetClassName(Item(IDC_COMBO), class_name, sizeof class_name);
    EXPECT_STREQ(class_name, "COMBOBOX");
    EXPECT_EQ(GetDlgCtrlID(Item(IDC_OTHER)), IDC_OTHER);
}

TEST_F(DialogBoxTest, ATemplateFontSetsTheUnitsAndReachesEveryControl) {
    const HWND dialog = Open(IDD_FONT);
    ASSERT_NE(dialog, 0);
    const HFONT font = static_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0));
    ASSERT_NE(font, 0);
    EXPECT_EQ(static_cast<HFONT>(SendMessage(Item(IDC_LEFT), WM_GETFONT, 0, 0)), font);
    EXPECT_EQ(static_cast<HFONT>(SendMessage(Item(IDOK), WM_GETFONT, 0, 0)), font);

    HDC dc = CreateCompatibleDC(0);
    SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    DeleteDC(dc);
    RECT four_by_eight{0, 0, 4, 8};
    MapDialogRect(dialog, &four_by_eight);
    EXPECT_EQ(four_by_eight.bottom, tm.tmHeight);
    EXPECT_EQ(ClientRectOf(dialog).bottom, (50 * tm.tmHeight + 4) / 8);
}

TEST_F(DialogBoxTest, InitDialogGetsTheParameterAndTheFirstTabStop) {
    const HWND dialog = Open(IDD_CONTROLS, 0x1234567);
    EXPECT_EQ(Log().init_param, 0x1234567);
    EXPECT_EQ(Log().init_focus, Item(IDC_EDIT));
    EXPECT_EQ(GetFocus(), Item(IDC_EDIT)) << "TRUE: the first tab stop";
    EXPECT_TRUE(IsWindowVisible(dialog)) << "WS_VISIBLE shows it after WM_INITDIALOG";
    // WM_SETFONT came first when there was a font, WM_INITDIALOG before any paint.
    const auto& messages = Log().messages;
    const auto init = std::find(messages.begin(), messages.end(), WM_INITDIALOG);
    ASSERT_NE(init, messages.end());
    EXPECT_EQ(std::find(messages.begin(), init, WM_CTLCOLOR), init);
}

TEST_F(DialogBoxTest, FalseFromInitDialogKeepsTheFocusItsProcedureSet) {
    Log().on_init = [](HWND dialog) {
        SetFocus(GetDlgItem(dialog, IDC_OTHER));
        return FALSE;
    };
    Open(IDD_CONTROLS);
    EXPECT_EQ(GetFocus(), Item(IDC_OTHER));
}

TEST_F(DialogBoxTest, MissingTemplatesAndUnknownClassesFail) {
    EXPECT_EQ(DialogBox(kAppInstance, MAKEINTRESOURCE(999), Owner(), TestDialogProc), -1);
    EXPECT_EQ(DialogBox(kAppInstance, MAKEINTRESOURCE(IDD_BADCLASS), Owner(), TestDialogProc), -1);
    EXPECT_EQ(CreateDialog(kAppInstance, MAKEINTRESOURCE(IDD_BADCLASS), Owner(), TestDialogProc), 0);
    EXPECT_TRUE(IsWindowEnabled(Owner()));

    // A template cut short in the middle of a control.
    static const BYTE kCut[] = {0x00, 0x00, 0x00, 0x80, 0x01, 0, 0, 0, 0, 10, 0, 10, 0, 0, 0, 0, 4, 0};
    static const win16::ResourceEntry kEntries[] = {
        {{5, nullptr}, {0, "CUT"}, kCut, sizeof kCut},
    };
    const win16::ResourceTableRegistration registration(kEntries, 1);
    EXPECT_EQ(DialogBox(kAppInstance, "CUT", Owner(), TestDialogProc), -1);
}

// A modal dialog's nested loop keeps the owner disabled and every timer
// running, and ends with EndDialog's result.
TEST_F(DialogBoxTest, DialogBoxRunsModallyUntilEndDialog) {
    win16::testing::ProgramRunner runner;
    static HWND owner = 0;
    static int result = 0;
    static int ticks = 0;
    result = 0;
    ticks = 0;
    runner.Start([] {
        owner = CreateWindow("#32770", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, 0, 0, kAppInstance, nullptr);
        SetTimer(owner, 1, 1000, [](HWND, UINT, UINT, DWORD) { ++ticks; });
        MSG msg;
        while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
        return 0;
    });
    Log() = DialogLog{};
    EXPECT_EQ(runner.Call([] { result = DialogBox(kAppInstance, MAKEINTRESOURCE(IDD_CONTROLS), owner, TestDialogProc); }),
              win16::testing::CallResult::kInNestedLoop);
    const HWND dialog = GetActiveWindow();
    EXPECT_FALSE(IsWindowEnabled(owner));
    EXPECT_TRUE(IsWindowVisible(dialog));
    runner.RunFor(3000);
    EXPECT_EQ(ticks, 3) << "the owner's timer goes on in the nested loop";

    // Esc: WM_COMMAND IDCANCEL, which this procedure answers with EndDialog.
    Log().on_command = [](HWND d, WPARAM id, LPARAM) {
        if (id == IDCANCEL) EndDialog(d, 42);
        return TRUE;
    };
    runner.Call([] {
        win16::user::PostInput(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1, POINT{});
    });
    runner.RunUntilIdle();
    EXPECT_FALSE(runner.CallPending());
    EXPECT_EQ(result, 42);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner) << "the activation goes back to the owner";
    runner.Stop();
}

TEST_F(DialogBoxTest, QuitEndsTheModalLoopAndReachesTheOuterOne) {
    win16::testing::ProgramRunner runner;
    static int result = -7;
    static bool outer_saw_quit = false;
    runner.Start([] {
        Log() = DialogLog{};
        Log().on_init = [](HWND) {
            PostQuitMessage(3);
            return TRUE;
        };
        result = DialogBox(kAppInstance, MAKEINTRESOURCE(IDD_CONTROLS), 0, TestDialogProc);
        MSG msg;
        outer_saw_quit = !GetMessage(&msg, 0, 0, 0) && msg.wParam == 3;
        return 0;
    });
    runner.RunUntilIdle();
    EXPECT_TRUE(runner.Finished());
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(outer_saw_quit);
}

TEST_F(DialogBoxTest, EndDialogInInitDialogNeverShowsTheDialog) {
    Log().on_init = [](HWND dialog) {
        EndDialog(dialog, 5);
        return TRUE;
    };
    bool shown = false;
    Log().on_command = nullptr;
    EXPECT_EQ(DialogBox(kAppInstance, MAKEINTRESOURCE(IDD_CONTROLS), Owner(), TestDialogProc), 5);
    for (UINT m : Log().messages) shown = shown || m == WM_SHOWWINDOW;
    EXPECT_FALSE(shown);
    EXPECT_TRUE(IsWindowEnabled(Owner()));
}

TEST_F(DialogBoxTest, ATemplateCutAnywhereIsRefused) {
    const win16::ResourceEntry* entry = win16::FindResourceEntry(kAppInstance, MAKEINTRESOURCE(IDD_CONTROLS), RT_DIALOG);
    ASSERT_NE(entry, nullptr);
    const std::span<const BYTE> bytes(entry->data, entry->size);
    const auto whole = win16::user::ParseDialogTemplate(bytes);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->items.size(), 23u);
    EXPECT_EQ(whole->items[1].class_name, "EDIT");
    EXPECT_EQ(whole->items[21].text.text, "HALVES") << "an icon's name";
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        EXPECT_FALSE(win16::user::ParseDialogTemplate(bytes.first(cut))) << cut;
    }
}

}  // namespace
}  // namespace dialog_test
