// The system's pop-up menu and message box as the X11 backend shows them,
// laid out, painted and driven without a display: what a user sees (check
// marks, separators, the highlight, the buttons) and what keys and clicks
// answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "backend/headless/headless_presentation.h"
#include "backend/x11/message_box_view.h"
#include "backend/x11/popup_menu_view.h"
#include "kernel/cp932.h"
#include "kernel/time_source.h"
#include "user/user_system.h"

namespace {

using win16::x11::MenuLine;
using win16::x11::MessageBoxView;
using win16::x11::PopupMenuView;

constexpr UINT kAlarm = 0x0860;
constexpr UINT kHold = 0x0970;
constexpr UINT kGrayed = 0x0990;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kNavy = 0x000080;
constexpr uint32_t kGrey = 0x808080;

std::string Sjis(const char* utf8) { return win16::cp932::FromUtf8(utf8).value(); }

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        win16::SetTimeSource(&clock_);
        win16::user::StartUser();
    }
    void TearDown() override {
        win16::user::StopUser();
        win16::SetTimeSource(nullptr);
    }

    // Whether any pixel of `r` has `colour`.
    static bool Holds(const win16::gdi::Surface& s, const RECT& r, uint32_t colour) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (s.At(x, y) == colour) return true;
        return false;
    }

    win16::VirtualTimeSource clock_{0};
};

// A system menu as the clock makes it: the system's items, then its own,
// one checked and one grayed.
class MenuViewTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        menu_ = CreatePopupMenu();
        AppendMenu(menu_, MF_STRING, SC_RESTORE, Sjis("時刻を聞く").c_str());
        AppendMenu(menu_, MF_STRING, SC_MOVE, Sjis("移動(&M)").c_str());
        AppendMenu(menu_, MF_SEPARATOR, 0, nullptr);
        AppendMenu(menu_, MF_STRING, SC_CLOSE, Sjis("閉じる(&C)\tAlt+F4").c_str());
        AppendMenu(menu_, MF_SEPARATOR, 0, nullptr);
        AppendMenu(menu_, MF_STRING | MF_CHECKED, kAlarm, Sjis("アラーム１ ...").c_str());
        AppendMenu(menu_, MF_STRING, kHold, Sjis("全アラームの保留").c_str());
        AppendMenu(menu_, MF_STRING | MF_GRAYED, kGrayed, Sjis("使えない(&G)").c_str());
        view_ = std::make_unique<PopupMenuView>(win16::x11::LinesOfMenu(menu_));
    }
    void TearDown() override {
        view_.reset();
        DestroyMenu(menu_);
        ViewTest::TearDown();
    }

    std::unique_ptr<win16::gdi::Surface> Painted() const {
        auto surface = std::make_unique<win16::gdi::Surface>(view_->Size().cx, view_->Size().cy, 0x123456);
        view_->Paint(*surface);
        return surface;
    }
    static RECT CheckArea(const RECT& line) { return RECT{line.left, line.top, line.left + 16, line.bottom}; }
    static POINT Middle(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    HMENU menu_ = 0;
    std::unique_ptr<PopupMenuView> view_;
};

TEST_F(MenuViewTest, ReadsTheMenuAsItIs) {
    const auto& lines = view_->Lines();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_TRUE(lines[2].Separator());
    EXPECT_EQ(lines[3].command, static_cast<UINT>(SC_CLOSE));
    EXPECT_TRUE(lines[5].flags & MF_CHECKED);
    EXPECT_FALSE(lines[7].Choosable());
    // Separators are thin lines between full-height items.
    const RECT item = view_->LineRect(1), separator = view_->LineRect(2);
    EXPECT_LT(separator.bottom - separator.top, item.bottom - item.top);
    EXPECT_EQ(separator.top, item.bottom);
    EXPECT_EQ(view_->LineAt(Middle(separator)), -1);
    EXPECT_EQ(view_->LineAt(Middle(item)), 1);
    EXPECT_EQ(view_->LineAt(POINT{-1, Middle(item).y}), -1);
}

TEST_F(MenuViewTest, LooksLikeAWindows31Menu) {
    const auto painted = Painted();
    const win16::gdi::Surface& s = *painted;
    EXPECT_EQ(s.At(0, 0), kBlack) << "framed";
    EXPECT_EQ(s.At(s.Width() - 1, s.Height() - 1), kBlack);
    EXPECT_EQ(s.At(s.Width() - 3, 3), kWhite) << "white inside";
    EXPECT_TRUE(Holds(s, CheckArea(view_->LineRect(5)), kBlack)) << "the checked item's check mark";
    EXPECT_FALSE(Holds(s, CheckArea(view_->LineRect(6)), kBlack)) << "no mark on the unchecked one";
    const RECT separator = view_->LineRect(2);
    const int line_y = separator.top + (separator.bottom - separator.top) / 2 - 1;
    EXPECT_EQ(s.At(s.Width() / 2, line_y), kBlack) << "the separator's line";
    EXPECT_TRUE(Holds(s, view_->LineRect(3), kBlack)) << "black text";
    EXPECT_TRUE(Holds(s, view_->LineRect(7), kGrey)) << "the grayed item in grey";
    EXPECT_FALSE(Holds(s, view_->LineRect(7), kBlack));
}

TEST_F(MenuViewTest, TheHighlightedItemIsInTheHighlightColours) {
    view_->PointerMoved(Middle(view_->LineRect(3)));
    const auto painted = Painted();
    const win16::gdi::Surface& s = *painted;
    const RECT lit = view_->LineRect(3);
    EXPECT_EQ(s.At(lit.left + 2, lit.top + 1), kNavy);
    EXPECT_TRUE(Holds(s, lit, kWhite)) << "white text on it";
    EXPECT_EQ(s.At(view_->LineRect(1).left + 2, view_->LineRect(1).top + 1), kWhite) << "only that one";
}

TEST_F(MenuViewTest, TheArrowsStepOverSeparatorsAndGoRound) {
    struct Step {
        WPARAM key;
        int highlighted;
    };
    const Step steps[] = {{VK_DOWN, 0}, {VK_DOWN, 1}, {VK_DOWN, 3}, {VK_UP, 1}, {VK_UP, 0}, {VK_UP, 7}, {VK_DOWN, 0}};
    for (const Step& step : steps) {
        const win16::x11::MenuOutcome outcome = view_->Key(step.key);
        EXPECT_TRUE(outcome.repaint);
        EXPECT_FALSE(outcome.closed);
        EXPECT_EQ(view_->Highlighted(), step.highlighted);
    }
}

TEST_F(MenuViewTest, EnterChoosesEscLeavesAndAGrayedItemIsNotChosen) {
    EXPECT_FALSE(view_->Key(VK_RETURN).closed) << "nothing highlighted";
    view_->Key(VK_UP);
    EXPECT_FALSE(view_->Key(VK_RETURN).closed) << "the grayed item";
    view_->Key(VK_UP);
    EXPECT_EQ(view_->Key(VK_RETURN).closed, kHold);
    EXPECT_EQ(view_->Key(VK_ESCAPE).closed, 0u);
}

TEST_F(MenuViewTest, AMnemonicChoosesItsItem) {
    EXPECT_EQ(view_->Character('c').closed, static_cast<UINT>(SC_CLOSE));
    EXPECT_EQ(view_->Character('M').closed, static_cast<UINT>(SC_MOVE));
    const win16::x11::MenuOutcome grayed = view_->Character('g');
    EXPECT_FALSE(grayed.closed) << "a grayed item is only highlighted";
    EXPECT_EQ(view_->Highlighted(), 7);
    EXPECT_FALSE(view_->Character('z').closed);
}

TEST_F(MenuViewTest, TheMouseChoosesOnReleaseAndAPressOutsideLeaves) {
    const POINT close = Middle(view_->LineRect(3));
    EXPECT_FALSE(view_->ButtonPressed(close).closed);
    EXPECT_EQ(view_->ButtonReleased(close).closed, static_cast<UINT>(SC_CLOSE));
    EXPECT_FALSE(view_->ButtonReleased(Middle(view_->LineRect(2))).closed) << "a separator";
    EXPECT_FALSE(view_->ButtonReleased(Middle(view_->LineRect(7))).closed) << "a grayed item";
    EXPECT_EQ(view_->ButtonPressed(POINT{view_->Size().cx + 5, 3}).closed, 0u);
}

class MessageBoxViewTest : public ViewTest {
protected:
    static MessageBoxView Box(UINT style, const char* text = "Text") {
        return MessageBoxView(Sjis(text), "Caption", style, 1024);
    }
    static POINT Middle(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
};

TEST_F(MessageBoxViewTest, TheButtonsOfEachKindWithTheirJapaneseLabels) {
    struct Case {
        UINT style;
        std::vector<int> buttons;
    };
    const Case cases[] = {
        {MB_OK, {IDOK}},
        {MB_OKCANCEL, {IDOK, IDCANCEL}},
        {MB_YESNO, {IDYES, IDNO}},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
    };
    for (const Case& c : cases) EXPECT_EQ(Box(c.style).Buttons(), c.buttons);
    EXPECT_EQ(win16::x11::MessageBoxButtonLabel(IDOK), "OK");
    EXPECT_EQ(win16::x11::MessageBoxButtonLabel(IDYES), Sjis("はい(&Y)"));
    EXPECT_EQ(win16::x11::MessageBoxButtonLabel(IDNO), Sjis("いいえ(&N)"));
    // In a row, left to right, at the same height.
    const MessageBoxView box = Box(MB_YESNO);
    EXPECT_LT(box.ButtonRect(0).right, box.ButtonRect(1).left);
    EXPECT_EQ(box.ButtonRect(0).top, box.ButtonRect(1).top);
}

TEST_F(MessageBoxViewTest, TheKeyboardAnswers) {
    struct Case {
        UINT style;
        WPARAM key;
        std::optional<int> answer;
    };
    const Case cases[] = {
        {MB_OK, VK_RETURN, IDOK},
        {MB_OK, VK_ESCAPE, IDOK},
        {MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
        {MB_YESNO, VK_ESCAPE, std::nullopt},  // no way out but an answer
        {MB_YESNO, VK_RETURN, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, VK_RETURN, IDNO},
        {MB_YESNO | MB_DEFBUTTON2, VK_SPACE, IDNO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " key " << c.key);
        MessageBoxView box = Box(c.style);
        EXPECT_EQ(box.Key(c.key, false).answer, c.answer);
    }
    MessageBoxView yes_no = Box(MB_YESNO);
    EXPECT_TRUE(yes_no.Key(VK_TAB, false).repaint);
    EXPECT_EQ(yes_no.Focused(), IDNO);
    EXPECT_EQ(yes_no.Key(VK_RETURN, false).answer, IDNO) << "Enter presses the focused button";
    yes_no.Key(VK_TAB, true);
    EXPECT_EQ(yes_no.Focused(), IDYES) << "Shift+Tab goes back";
    EXPECT_EQ(yes_no.Character('n').answer, IDNO);
    EXPECT_EQ(yes_no.Character('Y').answer, IDYES);
    EXPECT_FALSE(Box(MB_OK).Character('o').answer);
}

TEST_F(MessageBoxViewTest, AClickAnswersWhenReleasedOnTheSameButton) {
    MessageBoxView box = Box(MB_YESNO);
    const POINT yes = Middle(box.ButtonRect(0)), no = Middle(box.ButtonRect(1));
    EXPECT_TRUE(box.ButtonPressed(no).repaint);
    EXPECT_FALSE(box.ButtonReleased(yes).answer) << "released elsewhere: no answer";
    box.ButtonPressed(no);
    EXPECT_EQ(box.ButtonReleased(no).answer, IDNO);
    EXPECT_TRUE(box.ButtonPressed(POINT{box.Size().cx / 2, 8}).drag) << "the caption drags the box";
}

TEST_F(MessageBoxViewTest, IconTextAndButtonsAreDrawn) {
    const MessageBoxView box = Box(MB_OK | MB_ICONSTOP, "First line\nSecond line");
    const MessageBoxView one_line = Box(MB_OK | MB_ICONSTOP, "First line");
    EXPECT_GT(box.Size().cy, one_line.Size().cy) << "the line break makes a second line";
    win16::gdi::Surface s(box.Size().cx, box.Size().cy);
    box.Paint(s);
    EXPECT_EQ(s.At(0, 0), kBlack);
    EXPECT_EQ(s.At(box.Size().cx / 2, 8), kNavy) << "the caption";
    EXPECT_TRUE(Holds(s, RECT{20, 30, 60, 70}, 0xFF0000)) << "the stop icon's red";
    EXPECT_TRUE(Holds(s, box.ButtonRect(0), 0xC0C0C0)) << "a grey button";
    EXPECT_EQ(s.At(box.Size().cx - 8, box.ButtonRect(0).top - 4), kWhite) << "on the white client area";
}

TEST_F(MessageBoxViewTest, LongTextWrapsWithinTheScreen) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "word ";
    const MessageBoxView box(text, "Caption", MB_OK, 640);
    EXPECT_LE(box.Size().cx, 640);
    EXPECT_GT(box.Size().cy, Box(MB_OK, "word").Size().cy + 16);
    const MessageBoxView short_box = Box(MB_OK, "Hi");
    EXPECT_LT(short_box.Size().cx, 300) << "a short text makes a small box";
}

}  // namespace
