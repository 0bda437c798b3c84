// Pointer input as a backend hands it to USER: which window gets which
// message, when two presses make a double click, and what a disabled
// window, a key between two clicks or the capture change.
#include <gtest/gtest.h>

#include <vector>

#include "user/windows/context.h"
#include "user/input.h"
#include "user/windows/mouse_router.h"
#include "kernel/module.h"
#include "kernel/time_source.h"
#include "user/windows/user_system.h"

namespace {

using win16::user::MouseButton;
using win16::user::MouseRouter;
using win16::user::PointerState;

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class MouseRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        win16::SetTimeSource(&clock_);
        win16::user::StartUser();
        for (const auto& [name, style] : {std::pair{"Plain", 0u}, std::pair{"Doubles", static_cast<UINT>(CS_DBLCLKS)}}) {
            WNDCLASS wc{};
            wc.style = style;
            wc.lpfnWndProc = PlainProc;
            wc.hInstance = win16::kAppInstance;
            wc.lpszClassName = name;
            RegisterClass(&wc);
        }
    }
    void TearDown() override {
        win16::user::StopUser();
        win16::SetTimeSource(nullptr);
    }

    static HWND Top(const char* cls, int cmd = SW_SHOWNORMAL) {
        HWND hwnd = CreateWindow(cls, "w", WS_OVERLAPPEDWINDOW, 100, 100, 200, 150, 0, 0, win16::kAppInstance, nullptr);
        ShowWindow(hwnd, cmd);
        return hwnd;
    }
    // The posted mouse messages, taken from the queue.
    static std::vector<MSG> Mouse() {
        std::vector<MSG> out;
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            const bool mouse = (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
                               (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK);
            if (mouse) {
                out.push_back(msg);
            } else {
                // WM_PAINT stays until a window has painted.
                DispatchMessage(&msg);
            }
        }
        return out;
    }
    void Click(HWND top, POINT at, uint32_t time, MouseButton button = MouseButton::kLeft) {
        PointerState down;
        down.left = button == MouseButton::kLeft;
        router_.Button(top, at, button, true, time, down);
        router_.Button(top, at, button, false, time + 20, PointerState{});
    }
    static POINT ClientPoint(HWND hwnd, int x, int y) {
        POINT p{x, y};
        ClientToScreen(hwnd, &p);
        return p;
    }

    win16::VirtualTimeSource clock_{0};
    std::vector<HWND> disabled_presses_;
    MouseRouter router_{[this](HWND hwnd) { disabled_presses_.push_back(hwnd); }};
};

TEST_F(MouseRouterTest, TwoPressesOnAnIconCloseInTimeAndPlaceAreADoubleClick) {
    struct Case {
        uint32_t gap_ms;
        int dx;
        UINT second;
    };
    const Case cases[] = {
        {100, 0, WM_NCLBUTTONDBLCLK}, {500, 0, WM_NCLBUTTONDBLCLK}, {501, 0, WM_NCLBUTTONDOWN},
        {100, 4, WM_NCLBUTTONDBLCLK}, {100, 5, WM_NCLBUTTONDOWN},
    };
    const HWND icon = Top("Plain", SW_SHOWMINIMIZED);
    RECT r;
    GetWindowRect(icon, &r);
    uint32_t time = 10'000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gap_ms << " ms, " << c.dx << " px");
        time += 10'000;
        Click(icon, POINT{r.left + 10, r.top + 10}, time);
        Click(icon, POINT{r.left + 10 + c.dx, r.top + 10}, time + c.gap_ms);
        const std::vector<MSG> got = Mouse();
        ASSERT_EQ(got.size(), 4u);
        EXPECT_EQ(got[0].message, static_cast<UINT>(WM_NCLBUTTONDOWN));
        EXPECT_EQ(got[0].wParam, HTCAPTION) << "an icon is all caption";
        EXPECT_EQ(got[0].lParam, MAKELPARAM(r.left + 10, r.top + 10)) << "in screen coordinates";
        EXPECT_EQ(got[1].message, static_cast<UINT>(WM_NCLBUTTONUP));
        EXPECT_EQ(got[2].message, c.second);
    }
    // A third quick press starts afresh.
    Click(icon, POINT{r.left + 10, r.top + 10}, time + 20'000);
    Click(icon, POINT{r.left + 10, r.top + 10}, time + 20'100);
    Click(icon, POINT{r.left + 10, r.top + 10}, time + 20'200);
    const std::vector<MSG> got = Mouse();
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[4].message, static_cast<UINT>(WM_NCLBUTTONDOWN));
}

TEST_F(MouseRouterTest, AKeyBetweenTwoClicksKeepsThemFromPairing) {
    // The first click opens the icon's menu, Esc closes it, and the next
    // quick click must open the menu again rather than the window.
    const HWND icon = Top("Plain", SW_SHOWMINIMIZED);
    RECT r;
    GetWindowRect(icon, &r);
    MouseRouter& mouse = win16::user::Ctx().mouse;
    const POINT at{r.left + 10, r.top + 10};
    PointerState down;
    down.left = true;
    for (const bool key_between : {false, true}) {
        SCOPED_TRACE(key_between ? "a key between" : "nothing between");
        const uint32_t time = key_between ? 20'000 : 10'000;
        mouse.Button(icon, at, MouseButton::kLeft, true, time, down);
        mouse.Button(icon, at, MouseButton::kLeft, false, time + 20, PointerState{});
        if (key_between) win16::user::PostInput(icon, WM_KEYDOWN, VK_ESCAPE, 0x00010001, at);
        mouse.Button(icon, at, MouseButton::kLeft, true, time + 300, down);
        mouse.Button(icon, at, MouseButton::kLeft, false, time + 320, PointerState{});
        const std::vector<MSG> got = Mouse();
        ASSERT_EQ(got.size(), 4u);
        EXPECT_EQ(got[2].message, key_between ? static_cast<UINT>(WM_NCLBUTTONDOWN) : static_cast<UINT>(WM_NCLBUTTONDBLCLK));
    }
}

TEST_F(MouseRouterTest, AClientAreaGetsDoubleClicksOnlyWhenItsClassAsks) {
    const HWND plain = Top("Plain"), doubles = Top("Doubles");
    for (HWND hwnd : {plain, doubles}) {
        Click(hwnd, ClientPoint(hwnd, 5, 6), 1000);
        Click(hwnd, ClientPoint(hwnd, 5, 6), 1100);
        const std::vector<MSG> got = Mouse();
        ASSERT_EQ(got.size(), 4u);
        EXPECT_EQ(got[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
        EXPECT_EQ(got[0].lParam, MAKELPARAM(5, 6)) << "client coordinates";
        EXPECT_EQ(got[0].wParam & MK_LBUTTON, MK_LBUTTON);
        EXPECT_EQ(got[2].message, hwnd == doubles ? static_cast<UINT>(WM_LBUTTONDBLCLK) : static_cast<UINT>(WM_LBUTTONDOWN));
    }
}

TEST_F(MouseRouterTest, ThePressGoesToTheChildUnderItUnlessTheChildIsDisabled) {
    const HWND top = Top("Plain");
    const HWND child = CreateWindow("Plain", "", WS_CHILD | WS_VISIBLE, 20, 20, 40, 30, top, 0, win16::kAppInstance, nullptr);
    Click(top, ClientPoint(child, 3, 4), 1000);
    std::vector<MSG> got = Mouse();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0].hwnd, child);
    EXPECT_EQ(got[0].lParam, MAKELPARAM(3, 4));
    EnableWindow(child, FALSE);
    Click(top, ClientPoint(child, 3, 4), 5000);
    got = Mouse();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0].hwnd, top);
    EXPECT_EQ(got[0].lParam, MAKELPARAM(23, 24));
}

// An icon shows none of its children: a press on it is the icon's, a
// non-client press on its "caption", wherever its children would lie.
TEST_F(MouseRouterTest, AnIconsChildrenGetNoPress) {
    const HWND top = Top("Plain");
    CreateWindow("Plain", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 400, top, 0, win16::kAppInstance, nullptr);
    ShowWindow(top, SW_SHOWMINNOACTIVE);
    RECT icon;
    GetWindowRect(top, &icon);
    Click(top, POINT{icon.left + 10, icon.top + 10}, 1000);
    const std::vector<MSG> got = Mouse();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0].hwnd, top);
    EXPECT_EQ(got[0].message, static_cast<UINT>(WM_NCLBUTTONDOWN));
    EXPECT_EQ(got[0].wParam, static_cast<WPARAM>(HTCAPTION));
}

TEST_F(MouseRouterTest, ADisabledWindowGetsNothingAndItsModalBoxIsBroughtForward) {
    const HWND top = Top("Plain");
    EnableWindow(top, FALSE);
    Click(top, ClientPoint(top, 5, 5), 1000);
    EXPECT_TRUE(Mouse().empty());
    ASSERT_EQ(disabled_presses_.size(), 1u);
    EXPECT_EQ(disabled_presses_[0], top);
}

TEST_F(MouseRouterTest, APressActivatesItsWindowButAnIconTitleStandsAside) {
    const HWND first = Top("Plain"), second = Top("Plain", SW_SHOWMINIMIZED);
    SetActiveWindow(first);
    Click(first, ClientPoint(first, 5, 5), 1000);
    EXPECT_EQ(GetActiveWindow(), first);
    RECT icon;
    GetWindowRect(second, &icon);
    Click(second, POINT{icon.left + 1, icon.top + 1}, 2000);
    EXPECT_EQ(GetActiveWindow(), second);
    Mouse();
}

TEST_F(MouseRouterTest, TheCaptureTakesEveryMouseMessage) {
    const HWND first = Top("Plain"), second = Top("Plain");
    SetCapture(second);
    Click(first, ClientPoint(first, 5, 5), 1000);
    const std::vector<MSG> got = Mouse();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].hwnd, second);
    EXPECT_EQ(got[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
    ReleaseCapture();
}

TEST_F(MouseRouterTest, TheLastLeftPressIsKeptForAMoveThatStartsWithIt) {
    const HWND icon = Top("Plain", SW_SHOWMINIMIZED);
    RECT r;
    GetWindowRect(icon, &r);
    PointerState down;
    down.left = true;
    router_.Button(icon, POINT{r.left + 3, r.top + 3}, MouseButton::kLeft, true, 1000, down);
    EXPECT_EQ(router_.LastLeftPress().window, icon);
    EXPECT_FALSE(router_.LastLeftPress().released);
    router_.Button(icon, POINT{r.left + 50, r.top - 40}, MouseButton::kLeft, false, 1100, PointerState{});
    EXPECT_TRUE(router_.LastLeftPress().released);
    EXPECT_EQ(router_.LastLeftPress().release_screen.x, r.left + 50);
    router_.Button(icon, POINT{r.left + 3, r.top + 3}, MouseButton::kRight, true, 1200, PointerState{});
    EXPECT_TRUE(router_.LastLeftPress().released) << "other buttons leave it";
    const std::vector<MSG> got = Mouse();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].message, static_cast<UINT>(WM_NCRBUTTONDOWN));
}

}  // namespace
