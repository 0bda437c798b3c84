// Scroll bars and spin bars: what a press on each part reports, the thumb,
// the keys, the range and the position.
#include "dialog_fixture.h"

namespace dialog_test {
namespace {

class ScrollTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        Open(IDD_CONTROLS);
        bar_ = Item(IDC_HSCROLL);
        spin_ = Item(IDC_SPIN);
        SetScrollRange(bar_, SB_CTL, 1, 10, FALSE);
        SetScrollPos(bar_, SB_CTL, 5, TRUE);
        Log().scrolls.clear();
    }

    RECT Client(HWND hwnd) {
        RECT r{};
        GetClientRect(hwnd, &r);
        return r;
    }
    std::vector<WORD> Codes() const {
        std::vector<WORD> codes;
        for (const Scroll& s : Log().scrolls) codes.push_back(s.code);
        return codes;
    }

    HWND bar_ = 0;
    HWND spin_ = 0;
};

TEST_F(ScrollTest, RangeAndPositionStayConsistent) {
    int low = 0, high = 0;
    GetScrollRange(bar_, SB_CTL, &low, &high);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 10);
    EXPECT_EQ(SetScrollPos(bar_, SB_CTL, 99, TRUE), 5) << "the previous position";
    EXPECT_EQ(GetScrollPos(bar_, SB_CTL), 10) << "held to the range";
    SetScrollPos(bar_, SB_CTL, -3, FALSE);
    EXPECT_EQ(GetScrollPos(bar_, SB_CTL), 1);
    SetScrollRange(bar_, SB_CTL, 20, 30, FALSE);
    EXPECT_EQ(GetScrollPos(bar_, SB_CTL), 20) << "a new range takes the position along";
    EXPECT_TRUE(Log().scrolls.empty()) << "setting the position reports nothing";
    // A control's range starts empty.
    const HWND fresh = CreateWindow("SCROLLBAR", "", WS_CHILD | SBS_VERT, 0, 0, 17, 100, Dialog(), 0, 0, nullptr);
    GetScrollRange(fresh, SB_CTL, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 0);
}

TEST_F(ScrollTest, EachPartOfTheBarReportsItsCode) {
    const RECT r = Client(bar_);
    const int arrow = r.bottom;  // square arrows
    const int middle = r.bottom / 2;
    Click(bar_, POINT{1, middle});
    Click(bar_, POINT{r.right - 2, middle});
    Click(bar_, POINT{arrow + 2, middle});         // the shaft before the thumb
    Click(bar_, POINT{r.right - arrow - 2, middle});  // and after it
    const std::vector<WORD> expected = {SB_LINELEFT, SB_ENDSCROLL, SB_LINERIGHT, SB_ENDSCROLL,
                                        SB_PAGELEFT, SB_ENDSCROLL, SB_PAGERIGHT, SB_ENDSCROLL};
    EXPECT_EQ(Codes(), expected);
    for (const Scroll& s : Log().scrolls) {
        EXPECT_EQ(s.message, static_cast<UINT>(WM_HSCROLL));
        EXPECT_EQ(s.bar, bar_) << "the bar is in the high word of lParam";
    }
    EXPECT_EQ(GetScrollPos(bar_, SB_CTL), 5) << "the bar only reports; its owner moves the thumb";
}

TEST_F(ScrollTest, DraggingTheThumbTracksAndReleasingPositions) {
    const RECT r = Client(bar_);
    const int arrow = r.bottom;
    const int travel = r.right - 2 * arrow - arrow;  // the shaft less the square thumb
    const int thumb_at_5 = arrow + (5 - 1) * travel / 9;
    const int grab = thumb_at_5 + arrow / 2;
    const int middle = r.bottom / 2;
    PostMessage(bar_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grab, middle));
    Pump();
    PostMessage(bar_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grab + 2 * travel / 9, middle));
    Pump();
    PostMessage(bar_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.right + 100, middle));
    Pump();
    PostMessage(bar_, WM_LBUTTONUP, 0, MAKELPARAM(r.right + 100, middle));
    Pump();
    ASSERT_EQ(Log().scrolls.size(), 4u);
    EXPECT_EQ(Log().scrolls[0].code, SB_THUMBTRACK);
    EXPECT_EQ(Log().scrolls[0].pos, 7);
    EXPECT_EQ(Log().scrolls[1].code, SB_THUMBTRACK);
    EXPECT_EQ(Log().scrolls[1].pos, 10) << "held to the end of the range";
    EXPECT_EQ(Log().scrolls[2].code, SB_THUMBPOSITION);
    EXPECT_EQ(Log().scrolls[2].pos, 10);
    EXPECT_EQ(Log().scrolls[3].code, SB_ENDSCROLL);
}

TEST_F(ScrollTest, AHeldArrowRepeats) {
    const RECT r = Client(bar_);
    PostMessage(bar_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, r.bottom / 2));
    Pump();
    POINT on_arrow{1, r.bottom / 2};
    ClientToScreen(bar_, &on_arrow);
    SetCursorPos(on_arrow.x, on_arrow.y);
    for (int i = 0; i < 4; ++i) {
        Clock().Pass(400);
        Pump();
    }
    PostMessage(bar_, WM_LBUTTONUP, 0, MAKELPARAM(1, r.bottom / 2));
    Pump();
    const std::vector<WORD> codes = Codes();
    ASSERT_GE(codes.size(), 4u);
    EXPECT_EQ(codes.front(), SB_LINELEFT);
    EXPECT_GE(std::count(codes.begin(), codes.end(), SB_LINELEFT), 4);
    EXPECT_EQ(codes.back(), SB_ENDSCROLL);
}

TEST_F(ScrollTest, ASpinBarIsTwoArrowsAndNoThumb) {
    SetScrollRange(spin_, SB_CTL, 0, 23, FALSE);
    SetScrollPos(spin_, SB_CTL, 12, TRUE);
    const RECT r = Client(spin_);
    ASSERT_LT(r.bottom, 2 * r.right) << "too short for two square arrows";
    Click(spin_, POINT{r.right / 2, 1});
    Click(spin_, POINT{r.right / 2, r.bottom - 2});
    Click(spin_, POINT{r.right / 2, r.bottom / 2 - 1});
    Click(spin_, POINT{r.right / 2, r.bottom / 2});
    const std::vector<WORD> expected = {SB_LINEUP, SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL,
                                        SB_LINEUP, SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL};
    EXPECT_EQ(Codes(), expected) << "each half is an arrow";
    for (const Scroll& s : Log().scrolls) EXPECT_EQ(s.message, static_cast<UINT>(WM_VSCROLL));
}

TEST_F(ScrollTest, TheKeysScrollAFocusedBarAndADisabledOneIsStill) {
    SetFocus(bar_);
    for (WPARAM key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END}) Key(key);
    const std::vector<WORD> expected = {SB_LINEUP, SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL, SB_LINEUP, SB_ENDSCROLL,
                                        SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEUP, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL,
                                        SB_TOP, SB_ENDSCROLL, SB_BOTTOM, SB_ENDSCROLL};
    EXPECT_EQ(Codes(), expected);
    Log().scrolls.clear();
    EnableWindow(spin_, FALSE);
    Click(spin_, POINT{2, 1});
    EXPECT_TRUE(Log().scrolls.empty());
}

}  // namespace
}  // namespace dialog_test
