// The Task List, opened from a program's system menu as a user opens it:
// the desktop's titles in the window manager's order, the ways to switch
// to one and to cancel, what it says when there is nothing to list, and
// the modal loop that keeps the owner disabled and its timer running.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_ids.h"
#include "kernel/cp932.h"
#include "kernel/module.h"
#include "testing/program_runner.h"
#include "user/input.h"
#include "win16/user.h"

namespace {

using win16::user::DesktopWindow;

constexpr WORD kListId = 100;
constexpr WORD kNoteId = 101;

std::string Cp932(const char* utf8) { return win16::cp932::FromUtf8(utf8).value(); }

std::string TextOf(HWND hwnd) {
    char text[256] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

// A program with one window whose timer counts, and its message loop.
struct Program {
    static inline HWND window = 0;
    static inline int ticks = 0;

    static int Main() {
        win16::testing::RegisterProgramClass("TaskListOwner", DefWindowProc);
        window = CreateWindow("TaskListOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, 0, 0,
                              win16::kAppInstance, nullptr);
        ticks = 0;
        SetTimer(window, 1, 500, [](HWND, UINT, UINT, DWORD) { ++ticks; });
        MSG msg;
        while (GetMessage(&msg, 0, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        return 0;
    }
};

// A dialog of the program's that Esc cancels.
BOOL CALLBACK CancelledByEsc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_COMMAND && wParam == IDCANCEL) EndDialog(dialog, IDCANCEL);
    return msg == WM_INITDIALOG;
}

class TaskListTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner_.Headless().SetPrintMessageBoxes(false);
        runner_.Start(Program::Main);
    }
    void TearDown() override { runner_.Stop(); }

    win16::testing::ScriptedPresentation& Desktop() { return runner_.Headless(); }

    // A click on the system-menu box, and 切り替え chosen in the menu.
    HWND OpenFromSystemMenu() {
        Desktop().ScriptMenuChoice(SC_TASKLIST);
        runner_.Call([] { SendMessage(Program::window, WM_NCLBUTTONDOWN, HTSYSMENU, MAKELPARAM(14, 14)); });
        runner_.RunUntilIdle();
        const HWND dialog = GetActiveWindow();
        return dialog != Program::window ? dialog : 0;
    }

    void Key(WPARAM vk) {
        runner_.Call([vk] {
            win16::user::PostInput(GetFocus(), WM_KEYDOWN, vk, 1, POINT{});
            win16::user::PostInput(GetFocus(), WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u), POINT{});
        });
        runner_.RunUntilIdle();
    }
    void CtrlEsc() {
        runner_.Call([] {
            win16::user::PostInput(GetFocus(), WM_KEYDOWN, VK_CONTROL, 1, POINT{});
            win16::user::PostInput(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1, POINT{});
        });
        runner_.RunUntilIdle();
        runner_.Call([] {
            win16::user::PostInput(GetFocus(), WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0000001u), POINT{});
            win16::user::PostInput(GetFocus(), WM_KEYUP, VK_CONTROL, static_cast<LPARAM>(0xC0000001u), POINT{});
        });
        runner_.RunUntilIdle();
    }
    void AltKey(WPARAM vk) {
        runner_.Call([vk] {
            win16::user::PostInput(GetFocus(), WM_SYSKEYDOWN, vk, 1 | (1L << 29), POINT{});
            win16::user::PostInput(GetFocus(), WM_SYSKEYUP, vk, static_cast<LPARAM>(0xE0000001u), POINT{});
        });
        runner_.RunUntilIdle();
    }
    void Mouse(HWND hwnd, UINT message, POINT p) {
        runner_.Call([=] {
            POINT screen = p;
            ClientToScreen(hwnd, &screen);
            win16::user::PostInput(hwnd, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(p.x, p.y), screen);
        });
        runner_.RunUntilIdle();
    }
    void Click(HWND hwnd, POINT p) {
        Mouse(hwnd, WM_LBUTTONDOWN, p);
        Mouse(hwnd, WM_LBUTTONUP, p);
    }
    void ClickMiddle(HWND hwnd) {
        RECT r{};
        GetClientRect(hwnd, &r);
        Click(hwnd, POINT{r.right / 2, r.bottom / 2});
    }
    // The middle of the list's item `index`.
    POINT ItemPoint(HWND list, int index) {
        RECT r{};
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    std::vector<std::string> Listed(HWND list) {
        std::vector<std::string> titles;
        const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[256] = {};
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            titles.push_back(text);
        }
        return titles;
    }

    win16::testing::ProgramRunner runner_;
    const std::vector<DesktopWindow> three_{{0x400001, "xterm"}, {0x600003, Cp932("メモ - 日本語")}, {0x200007, "Calc"}};
};

TEST_F(TaskListTest, ListsTheDesktopsTitlesAndRunsModally) {
    Desktop().SetDesktopWindows(three_);
    const HWND dialog = OpenFromSystemMenu();
    ASSERT_NE(dialog, 0) << "no Task List";
    EXPECT_EQ(TextOf(dialog), Cp932("タスク リスト"));
    const HWND list = GetDlgItem(dialog, kListId);
    EXPECT_EQ(Listed(list), (std::vector<std::string>{"xterm", Cp932("メモ - 日本語"), "Calc"})) << "the manager's order";
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(SendMessage(list, WM_GETFONT, 0, 0), 0) << "titles in the system font";
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDOK)), Cp932("切り替え(&S)"));
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDCANCEL)), Cp932("キャンセル"));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, kNoteId)));

    // The template's size in the system font's dialog units, in the middle
    // of the screen.
    RECT client{}, frame{};
    GetClientRect(dialog, &client);
    GetWindowRect(dialog, &frame);
    RECT units{0, 0, 172, 100};
    MapDialogRect(dialog, &units);
    EXPECT_EQ(client.right, units.right);
    EXPECT_EQ(client.bottom, units.bottom);
    EXPECT_EQ(frame.left, (GetSystemMetrics(SM_CXSCREEN) - (frame.right - frame.left)) / 2);
    EXPECT_EQ(frame.top, (GetSystemMetrics(SM_CYSCREEN) - (frame.bottom - frame.top)) / 2);

    EXPECT_FALSE(IsWindowEnabled(Program::window)) << "the owner waits";
    const int ticks = Program::ticks;
    runner_.RunFor(2000);
    EXPECT_EQ(Program::ticks, ticks + 4) << "timers are served while it is open";

    Key(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(IsWindowEnabled(Program::window));
    EXPECT_EQ(GetActiveWindow(), Program::window);
    EXPECT_TRUE(Desktop().Activations().empty());
}

// Each way of choosing, after the list's selection was moved to the last
// title; each way of leaving without a choice.
TEST_F(TaskListTest, SwitchesToTheChosenWindowOrCancels) {
    enum class Action { kEnter, kSwitchButton, kMnemonic, kDoubleClickSecond, kEscape, kCancelButton };
    const struct {
        Action action;
        std::vector<uint64_t> activated;
    } cases[] = {
        {Action::kEnter, {0x200007}},
        {Action::kSwitchButton, {0x200007}},
        {Action::kMnemonic, {0x200007}},
        {Action::kDoubleClickSecond, {0x600003}},
        {Action::kEscape, {}},
        {Action::kCancelButton, {}},
    };
    Desktop().SetDesktopWindows(three_);
    size_t before = 0;
    for (const auto& c : cases) {
        const int which = static_cast<int>(c.action);
        const HWND dialog = OpenFromSystemMenu();
        ASSERT_NE(dialog, 0) << which;
        const HWND list = GetDlgItem(dialog, kListId);
        Key(VK_DOWN);
        Key(VK_DOWN);
        ASSERT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2) << which;
        switch (c.action) {
            case Action::kEnter: Key(VK_RETURN); break;
            case Action::kSwitchButton: ClickMiddle(GetDlgItem(dialog, IDOK)); break;
            case Action::kMnemonic: AltKey('S'); break;
            case Action::kDoubleClickSecond:
                Click(list, ItemPoint(list, 1));
                Mouse(list, WM_LBUTTONDBLCLK, ItemPoint(list, 1));
                Mouse(list, WM_LBUTTONUP, ItemPoint(list, 1));
                break;
            case Action::kEscape: Key(VK_ESCAPE); break;
            case Action::kCancelButton: ClickMiddle(GetDlgItem(dialog, IDCANCEL)); break;
        }
        EXPECT_FALSE(IsWindow(dialog)) << which;
        EXPECT_TRUE(IsWindowEnabled(Program::window)) << which;
        const std::vector<uint64_t> asked(Desktop().Activations().begin() + static_cast<long>(before),
                                          Desktop().Activations().end());
        EXPECT_EQ(asked, c.activated) << which;
        before = Desktop().Activations().size();
    }
}

// Without a list the dialog says why, 切り替え is disabled, and Enter
// leaves it as キャンセル does.
TEST_F(TaskListTest, SaysSoWhenThereIsNothingToList) {
    const struct {
        std::optional<std::vector<DesktopWindow>> windows;
        const char* note;
    } cases[] = {
        {std::nullopt, "ウィンドウ マネージャがウィンドウの一覧を持っていないため、切り替えられるウィンドウを表示できません。"},
        {std::vector<DesktopWindow>{}, "切り替えられるウィンドウはありません。"},
    };
    for (const auto& c : cases) {
        Desktop().SetDesktopWindows(c.windows);
        const HWND dialog = OpenFromSystemMenu();
        ASSERT_NE(dialog, 0) << c.note;
        const HWND note = GetDlgItem(dialog, kNoteId);
        EXPECT_TRUE(IsWindowVisible(note)) << c.note;
        EXPECT_EQ(TextOf(note), Cp932(c.note));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, kListId))) << c.note;
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK))) << c.note;
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDCANCEL)) << c.note;
        Key(VK_RETURN);
        EXPECT_FALSE(IsWindow(dialog)) << c.note;
        EXPECT_TRUE(IsWindowEnabled(Program::window)) << c.note;
    }
    EXPECT_TRUE(Desktop().Activations().empty());
}

// Ctrl+Esc on a window opens it as the menu does, and in a dialog it
// opens it over the dialog instead of cancelling it; a second request while
// it is open (another program's, posted to the disabled owner) opens no
// second one.
TEST_F(TaskListTest, CtrlEscOpensItAnywhereOnceAtATime) {
    Desktop().SetDesktopWindows(three_);
    runner_.Call([] { SetFocus(Program::window); });
    CtrlEsc();
    HWND task_list = GetActiveWindow();
    ASSERT_NE(task_list, Program::window) << "Ctrl+Esc opened nothing";
    EXPECT_EQ(TextOf(task_list), Cp932("タスク リスト"));
    runner_.Call([] { PostMessage(Program::window, WM_SYSCOMMAND, SC_TASKLIST, 0); });
    runner_.RunUntilIdle();
    EXPECT_EQ(GetActiveWindow(), task_list) << "a second Task List";
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_FALSE(IsWindow(task_list));
    EXPECT_EQ(Desktop().Activations(), (std::vector<uint64_t>{0x600003}));

    runner_.Call([] { DialogBox(win16::kAppInstance, MAKEINTRESOURCE(IDD_CONTROLS), Program::window, CancelledByEsc); });
    const HWND dialog = GetActiveWindow();
    ASSERT_NE(dialog, Program::window);
    CtrlEsc();
    task_list = GetActiveWindow();
    EXPECT_EQ(TextOf(task_list), Cp932("タスク リスト"));
    EXPECT_TRUE(IsWindow(dialog)) << "Ctrl+Esc cancelled the dialog";
    EXPECT_FALSE(IsWindowEnabled(dialog)) << "the dialog owns it";
    Key(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(task_list));
    EXPECT_EQ(GetActiveWindow(), dialog);
    Key(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(dialog));
}

}  // namespace
