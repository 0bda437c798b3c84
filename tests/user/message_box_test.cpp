// Message boxes: default and scripted answers, what is printed, and the
// modal loop that keeps timers running and the owner disabled.
#include "kernel/cp932.h"
#include "testing/program_runner.h"
#include "user_fixture.h"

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

// A program whose timer counts while a box it opened from a tick stays open.
struct BoxProgram {
    static inline int ticks = 0;
    static inline int answer = 0;

    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        switch (msg) {
            case WM_TIMER:
                if (++ticks == 1) {
                    answer = MessageBox(hwnd, "Alarm", "Clock", MB_OKCANCEL);
                }
                return 0;
            case WM_DESTROY:
                PostQuitMessage(0);
                return 0;
            default:
                return DefWindowProc(hwnd, msg, wParam, lParam);
        }
    }

    static int Main() {
        WNDCLASS wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = win16::kAppInstance;
        wc.lpszClassName = "BoxProgram";
        RegisterClass(&wc);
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

}  // namespace
}  // namespace user_test
