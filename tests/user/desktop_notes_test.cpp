// USER's desktop notes, on a host of the test's own: a button comes back to
// the note's owner as its command, a note the desktop closed is gone, and
// a program that ends takes its notes with it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "user/windows/desktop_notes.h"
#include "user/windows/user_system.h"
#include "user_fixture.h"
#include "win16/notify.h"

namespace {

using win16::user::NoteContent;
using win16::user::NoteEvents;

struct Desktop {
    NoteEvents* events = nullptr;
    std::vector<std::pair<uint32_t, NoteContent>> shown;
    std::vector<uint32_t> closed;
    bool refuses = false;
};

class RecordingHost final : public win16::user::NoteHost {
public:
    explicit RecordingHost(Desktop& desktop) : desktop_(desktop) {}
    bool Show(uint32_t note, const NoteContent& content) override {
        if (desktop_.refuses) return false;
        desktop_.shown.emplace_back(note, content);
        return true;
    }
    void Close(uint32_t note) override { desktop_.closed.push_back(note); }

private:
    Desktop& desktop_;
};

class DesktopNotesTest : public user_test::UserTest {
protected:
    void SetUp() override {
        win16::user::SetNoteHostMaker([this](NoteEvents& events) {
            desktop_.events = &events;
            return std::make_unique<RecordingHost>(desktop_);
        });
        UserTest::SetUp();
    }
    void TearDown() override {
        UserTest::TearDown();
        win16::user::SetNoteHostMaker(nullptr);
    }
    HANDLE ShowNote(HWND owner, LPARAM lParam) {
        DESKTOPNOTE note{};
        note.hwndOwner = owner;
        note.lParam = lParam;
        note.lpszAppName = "App";
        note.lpszSummary = "\x83\x41\x83\x89\x81\x5B\x83\x80";  // アラーム in code page 932
        note.lpszBody = nullptr;
        note.uUrgency = 9;
        note.cButtons = 2;
        note.Buttons[0] = {2336, "Stop"};
        note.Buttons[1] = {2352, "Later"};
        return ShowDesktopNote(&note);
    }
    std::vector<std::pair<WPARAM, LPARAM>> Commands(HWND hwnd) {
        std::vector<std::pair<WPARAM, LPARAM>> commands;
        MSG msg;
        while (PeekMessage(&msg, hwnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) commands.emplace_back(msg.wParam, msg.lParam);
        return commands;
    }
    Desktop desktop_;
};

TEST_F(DesktopNotesTest, AButtonPostsItsCommandToTheOwnerWithTheNotesValue) {
    HWND owner = MakeTopLevel();
    HANDLE note = ShowNote(owner, 3);
    ASSERT_NE(note, 0);
    ASSERT_EQ(desktop_.shown.size(), 1u);
    const NoteContent& content = desktop_.shown[0].second;
    EXPECT_EQ(content.summary, "アラーム");
    EXPECT_EQ(content.body, "");
    EXPECT_EQ(content.urgency, 2) << "an urgency beyond critical is critical";
    EXPECT_EQ(content.buttons, (std::vector<std::pair<std::string, std::string>>{{"0", "Stop"}, {"1", "Later"}}));

    for (const char* key : {"1", "0", "2", "", "x", "1x", "-1"}) desktop_.events->Answered(note, key);
    desktop_.events->Answered(note + 1, "0");
    EXPECT_EQ(Commands(owner), (std::vector<std::pair<WPARAM, LPARAM>>{{2352, 3}, {2336, 3}}));
}

TEST_F(DesktopNotesTest, ANoteTheDesktopClosedIsGone) {
    HWND owner = MakeTopLevel();
    HANDLE first = ShowNote(owner, 0), second = ShowNote(owner, 0);
    ASSERT_NE(first, second);
    desktop_.events->Closed(first);
    desktop_.events->Answered(first, "0");
    EXPECT_TRUE(Commands(owner).empty());
    EXPECT_FALSE(CloseDesktopNote(first));
    EXPECT_TRUE(CloseDesktopNote(second));
    EXPECT_FALSE(CloseDesktopNote(second));
    EXPECT_EQ(desktop_.closed, (std::vector<uint32_t>{second}));
}

TEST_F(DesktopNotesTest, ARefusedNoteHasNoHandleAndTheEndOfTheProgramClosesWhatIsOpen) {
    HWND owner = MakeTopLevel();
    desktop_.refuses = true;
    EXPECT_EQ(ShowNote(owner, 0), 0);
    desktop_.refuses = false;
    HANDLE open = ShowNote(owner, 0);
    HANDLE closed = ShowNote(owner, 0);
    CloseDesktopNote(closed);
    win16::user::StopUser();
    EXPECT_EQ(desktop_.closed, (std::vector<uint32_t>{closed, open}));
    win16::user::StartUser();
}

}  // namespace
