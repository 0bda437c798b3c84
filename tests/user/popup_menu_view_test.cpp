// The pop-up menu's view, laid out, painted and driven on its own: what a
// user sees (check marks, separators, the highlight) and what keys and
// clicks choose.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "user/menus/popup_menu_view.h"
#include "kernel/cp932.h"
#include "kernel/time_source.h"
#include "user/windows/user_system.h"

namespace {

using win16::user::MenuLine;
using win16::user::PopupMenuView;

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
        view_ = std::make_unique<PopupMenuView>(win16::user::LinesOfMenu(menu_));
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
        const win16::user::MenuOutcome outcome = view_->Key(step.key);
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
    const win16::user::MenuOutcome grayed = view_->Character('g');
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

}  // namespace
