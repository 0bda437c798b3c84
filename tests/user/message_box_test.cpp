// Message boxes: default and scripted answers, what is printed, the modal
// loop that keeps timers running and the owner disabled, and the box itself
// as a user sees and answers it: its buttons, its keyboard, its clicks and
// its pixels.
#include "gdi/surface.h"
#include "kernel/cp932.h"
#include "testing/program_runner.h"
#include "user/dialogs/message_box.h"
#include "user/input.h"
#include "user/windows/user_system.h"
#include "user/frame/window_surface.h"
#include "user_fixture.h"
#include "user_input.h"

namespace user_test {
namespace {

class MessageBoxTest : public UserTest {};

std::string Cp932(const char* utf8) { return win16::cp932::FromUtf8(utf8).value(); }

TEST_F(MessageBoxTest, AnswersWithTheDefaultButton) {
    const struct {
        UINT style;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_DEFBUTTON2, IDOK},  // there is no second button
        {MB_OKCANCEL, IDOK},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL | MB_ICONSTOP, IDRETRY},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MessageBox(0, "text", "caption", c.style), c.answer) << c.style;
    }
}

TEST_F(MessageBoxTest, ScriptedAnswersAndTheRecord) {
    const HWND owner = MakeTopLevel();
    Headless().ScriptMessageBoxAnswer(IDNO);
    Headless().ScriptMessageBoxAnswer(IDRETRY);  // not a button of the next box
    EXPECT_EQ(MessageBox(owner, "Delete?", "Clock", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBox(owner, "Saved", nullptr, MB_OK), IDOK);
    EXPECT_EQ(MessageBox(owner, "Again", "Clock", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL) << "the script is used up";

    const auto& boxes = Headless().MessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].owner, owner);
    EXPECT_EQ(boxes[0].text, "Delete?");
    EXPECT_EQ(boxes[0].caption, "Clock");
    EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(boxes[0].answer, IDNO);
    EXPECT_EQ(boxes[1].caption, Cp932("エラー")) << "the caption of a box without one";
    // The owner was disabled only while its box was open.
    EXPECT_EQ(Log().Count(owner, WM_ENABLE), 6);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(MessageBoxTest, PrintsCaptionAndTextAsUtf8) {
    Headless().SetPrintMessageBoxes(true);
    const std::string text = Cp932("ＷＡＶＥオーディオデバイスがありません\nアプリケーションを終了します");
    ::testing::internal::CaptureStderr();
    MessageBox(0, text.c_str(), Cp932("時計").c_str(), MB_OK | MB_ICONSTOP);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "時計: ＷＡＶＥオーディオデバイスがありません\nアプリケーションを終了します\n");
}

TEST_F(MessageBoxTest, BeepsAreRecorded) {
    MessageBeep(MB_ICONEXCLAMATION);
    MessageBeep(0);
    EXPECT_EQ(Headless().Beeps(), (std::vector<UINT>{MB_ICONEXCLAMATION, 0}));
}

// A program whose timer counts while a box it opened from a tick stays open,
// and that may ask before its window closes.
struct BoxProgram {
    static inline int ticks = 0;
    static inline int answer = 0;
    static inline bool ask_before_closing = false;
    static inline int closing_answer = 0;

    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        switch (msg) {
            case WM_TIMER:
                if (++ticks == 1) {
                    answer = MessageBox(hwnd, "Alarm", "Clock", MB_OKCANCEL);
                }
                return 0;
            case WM_CLOSE:
                if (ask_before_closing) closing_answer = MessageBox(hwnd, "Save?", "Clock", MB_YESNO);
                DestroyWindow(hwnd);
                return 0;
            case WM_DESTROY:
                PostQuitMessage(0);
                return 0;
            default:
                return DefWindowProc(hwnd, msg, wParam, lParam);
        }
    }

    static int Main() {
        win16::testing::RegisterProgramClass("BoxProgram", Proc);
        const HWND hwnd = CreateWindow("BoxProgram", "", WS_OVERLAPPEDWINDOW, 0, 0, 0, 0, 0, 0, win16::kAppInstance, nullptr);
        SetTimer(hwnd, 1, 500, nullptr);
        MSG msg;
        while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
        return static_cast<int>(msg.wParam);
    }
};

TEST(MessageBoxLoop, AnOpenBoxKeepsTimersRunningAndItsOwnerDisabled) {
    win16::testing::ProgramRunner runner;
    runner.Headless().SetPrintMessageBoxes(false);
    runner.Headless().HoldNextMessageBox();
    BoxProgram::ticks = 0;
    runner.Start(BoxProgram::Main);
    runner.RunFor(500);
    ASSERT_TRUE(runner.Headless().MessageBoxOpen());
    const HWND hwnd = FindWindow("BoxProgram", nullptr);
    EXPECT_FALSE(IsWindowEnabled(hwnd));
    runner.RunFor(5000);
    EXPECT_EQ(BoxProgram::ticks, 11) << "the box's loop dispatches the ticks";

    runner.Headless().AnswerOpenMessageBox(IDCANCEL);
    runner.RunUntilIdle();
    EXPECT_FALSE(runner.Headless().MessageBoxOpen());
    EXPECT_EQ(BoxProgram::answer, IDCANCEL);
    EXPECT_TRUE(IsWindowEnabled(hwnd));
    runner.Call([hwnd] { SendMessage(hwnd, WM_CLOSE, 0, 0); });
    runner.RunUntilIdle();
    EXPECT_TRUE(runner.Finished());
}

TEST(MessageBoxLoop, WhenTheScreenGoesTheBoxAnswersItsDefaultAndTheProgramCloses) {
    win16::testing::ProgramRunner runner;
    runner.Headless().SetPrintMessageBoxes(false);
    runner.Headless().HoldNextMessageBox();
    BoxProgram::ticks = 0;
    BoxProgram::answer = 0;
    runner.Start(BoxProgram::Main);
    runner.RunFor(500);
    ASSERT_TRUE(runner.Headless().MessageBoxOpen());
    runner.Call([] { win16::user::ScreenGone(); });
    runner.RunUntilIdle();
    EXPECT_EQ(BoxProgram::answer, IDOK);
    EXPECT_TRUE(runner.Finished()) << "its window was closed and its loop ended";
}

// The screen that went would hold the box for ever: USER goes on headless,
// where nobody is there to answer it and its default button is pressed.
TEST(MessageBoxLoop, WhenTheScreenGoesABoxAskedAfterIsAnsweredHeadless) {
    win16::testing::ProgramRunner runner;
    runner.Headless().SetPrintMessageBoxes(false);
    runner.Headless().HoldNextMessageBox();
    BoxProgram::ask_before_closing = true;
    BoxProgram::closing_answer = 0;
    runner.Start(BoxProgram::Main);
    ::testing::internal::CaptureStderr();
    runner.Call([] { win16::user::ScreenGone(); });
    runner.RunUntilIdle();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Clock: Save?\n");
    BoxProgram::ask_before_closing = false;
    EXPECT_EQ(BoxProgram::closing_answer, IDYES);
    EXPECT_TRUE(runner.Finished());
    EXPECT_TRUE(runner.Headless().MessageBoxes().empty()) << "the screen that went is told nothing more";
}

// A box held open on a running program, for the test to look at and answer.
class OpenBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner_.Headless().SetPrintMessageBoxes(false);
        runner_.Start([] {
            MSG msg;
            while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
            return 0;
        });
    }
    void TearDown() override {
        if (runner_.Headless().MessageBoxOpen()) win16::user::AnswerOpenBoxesByDefault();
        runner_.Stop();
    }
    // Opens a box and leaves it waiting; its window.
    HWND Open(UINT style, const std::string& text = "Text") {
        text_ = text;
        answer_.reset();
        runner_.Headless().HoldNextMessageBox();
        EXPECT_EQ(runner_.Call([this, style] { answer_ = MessageBox(0, text_.c_str(), "Caption", style); }),
                  win16::testing::CallResult::kInNestedLoop);
        return runner_.Headless().OpenMessageBoxWindow();
    }
    void Key(WPARAM vk) { PressKey(runner_, vk); }
    static std::string TextOf(HWND hwnd) {
        char text[64] = {};
        GetWindowText(hwnd, text, sizeof text);
        return text;
    }
    static RECT RectIn(HWND box, HWND child) {
        RECT r, outer;
        GetWindowRect(child, &r);
        GetWindowRect(box, &outer);
        return RECT{r.left - outer.left, r.top - outer.top, r.right - outer.left, r.bottom - outer.top};
    }

    win16::testing::ProgramRunner runner_;
    std::string text_;
    std::optional<int> answer_;
};

TEST_F(OpenBoxTest, TheButtonsOfEachKindInARowWithTheirJapaneseLabels) {
    const struct {
        UINT style;
        std::vector<std::pair<int, const char*>> buttons;
    } cases[] = {
        {MB_OK, {{IDOK, "OK"}}},
        {MB_OKCANCEL, {{IDOK, "OK"}, {IDCANCEL, "キャンセル"}}},
        {MB_YESNO, {{IDYES, "はい(&Y)"}, {IDNO, "いいえ(&N)"}}},
        {MB_YESNOCANCEL, {{IDYES, "はい(&Y)"}, {IDNO, "いいえ(&N)"}, {IDCANCEL, "キャンセル"}}},
        {MB_ABORTRETRYIGNORE, {{IDABORT, "中止(&A)"}, {IDRETRY, "再試行(&R)"}, {IDIGNORE, "無視(&I)"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style);
        const HWND box = Open(c.style);
        ASSERT_NE(box, 0);
        EXPECT_TRUE(IsWindowVisible(box));
        RECT last{};
        for (const auto& [answer, label] : c.buttons) {
            const HWND button = GetDlgItem(box, answer);
            ASSERT_NE(button, 0) << answer;
            EXPECT_EQ(TextOf(button), Cp932(label));
            RECT r;
            GetWindowRect(button, &r);
            if (last.right != 0) {
                EXPECT_LT(last.right, r.left) << "left to right";
                EXPECT_EQ(last.top, r.top) << "in a row";
            }
            last = r;
        }
        Key(VK_RETURN);
        EXPECT_EQ(answer_, c.buttons.front().first);
    }
}

TEST_F(OpenBoxTest, TheKeyboardAnswers) {
    const struct {
        UINT style;
        std::vector<WPARAM> keys;
        std::optional<int> answer;  // none: still open
    } cases[] = {
        {MB_OK, {VK_RETURN}, IDOK},
        {MB_OK, {VK_ESCAPE}, IDOK},
        {MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
        {MB_YESNO, {VK_ESCAPE}, std::nullopt},  // no way out but an answer
        {MB_YESNO, {VK_RETURN}, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
        {MB_YESNO | MB_DEFBUTTON2, {VK_SPACE}, IDNO},
        {MB_YESNO, {VK_TAB, VK_RETURN}, IDNO},  // Enter presses the focused button
        {MB_YESNO, {VK_RIGHT, VK_RETURN}, IDNO},
        {MB_YESNO, {'N'}, IDNO},  // the mnemonics
        {MB_YESNO | MB_DEFBUTTON2, {'Y'}, IDYES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " first key " << c.keys.front());
        ASSERT_NE(Open(c.style), 0);
        for (WPARAM key : c.keys) Key(key);
        EXPECT_EQ(answer_, c.answer);
        EXPECT_EQ(runner_.Headless().MessageBoxOpen(), !c.answer.has_value());
        if (!c.answer) Key(VK_RETURN);
    }
}

// A box that only an answer closes greys 閉じる in its system menu.
TEST_F(OpenBoxTest, ABoxWithoutCancelOffersNoClose) {
    const struct {
        UINT style;
        bool closable;
    } cases[] = {{MB_OK, true}, {MB_OKCANCEL, true}, {MB_YESNOCANCEL, true}, {MB_YESNO, false}, {MB_ABORTRETRYIGNORE, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style);
        const HWND box = Open(c.style);
        ASSERT_NE(box, 0);
        const UINT close = GetMenuState(GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND);
        EXPECT_EQ((close & MF_GRAYED) == 0, c.closable);
        Key(VK_RETURN);
    }
}

TEST_F(OpenBoxTest, AClickAnswersWhenReleasedOnTheSameButton) {
    const HWND box = Open(MB_YESNO);
    RECT yes, no;
    GetWindowRect(GetDlgItem(box, IDYES), &yes);
    GetWindowRect(GetDlgItem(box, IDNO), &no);
    ClickAt(runner_, box, MiddleOf(no), 1000, MiddleOf(yes));
    EXPECT_FALSE(answer_) << "released elsewhere: no answer";
    ClickAt(runner_, box, MiddleOf(no), 5000);
    EXPECT_EQ(answer_, IDNO);
}

TEST_F(OpenBoxTest, IconTextAndButtonsAreDrawn) {
    const HWND box = Open(MB_OK | MB_ICONSTOP, Cp932("一行目\n二行目"));
    runner_.RunUntilIdle();
    const win16::gdi::Surface* s = win16::user::WindowSurface(box);
    ASSERT_NE(s, nullptr);
    RECT client;
    GetClientRect(box, &client);
    POINT origin{0, 0};
    ClientToScreen(box, &origin);
    RECT outer;
    GetWindowRect(box, &outer);
    const int dx = origin.x - outer.left, dy = origin.y - outer.top;
    EXPECT_EQ(s->At(0, 0), 0x000000u) << "the modal frame's black edge";
    EXPECT_EQ(s->At(outer.right - outer.left - 8, 10), 0x000080u) << "the caption of the active box";
    EXPECT_TRUE(Holds(*s, RECT{dx + 16, dy + 16, dx + 48, dy + 48}, 0xFF0000)) << "the stop icon's red";
    const RECT ok = RectIn(box, GetDlgItem(box, IDOK));
    EXPECT_TRUE(Holds(*s, ok, 0xC0C0C0)) << "a grey button";
    EXPECT_TRUE(Holds(*s, ok, 0x000000)) << "its label and outline";
    EXPECT_EQ(s->At(dx + client.right - 8, ok.top - 4), 0xFFFFFFu) << "on the white client area";
    Key(VK_RETURN);
    const HWND one_line = Open(MB_OK | MB_ICONSTOP, Cp932("一行目"));
    RECT small;
    GetWindowRect(one_line, &small);
    EXPECT_GT(outer.bottom - outer.top, small.bottom - small.top) << "the line break makes a second line";
}

TEST_F(OpenBoxTest, LongTextWrapsWithinTheScreenAndAShortOneMakesASmallBox) {
    std::string text;
    for (int i = 0; i < 80; ++i) text += "word ";
    const HWND wide = Open(MB_OK, text);
    RECT r;
    GetWindowRect(wide, &r);
    EXPECT_LE(r.right - r.left, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_GE(r.left, 0);
    const int tall = r.bottom - r.top;
    Key(VK_RETURN);
    const HWND small = Open(MB_OK, "Hi");
    GetWindowRect(small, &r);
    EXPECT_LT(r.right - r.left, 300);
    EXPECT_GT(tall, r.bottom - r.top + 16);
    EXPECT_EQ((r.left + r.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2) << "in the middle of the screen";
}

}  // namespace
}  // namespace user_test
