// The system menu as a user meets it: a window of the menu class above the
// icon, drawn white in its black frame with its check marks, chosen with
// the keyboard or a click, left with Esc or a press elsewhere (which goes
// on to where it landed, so a second click on the icon is a double click).
#include <gtest/gtest.h>

#include <optional>

#include "gdi/surface.h"
#include "kernel/module.h"
#include "testing/program_runner.h"
#include "user/windows/context.h"
#include "user/input.h"
#include "user/menus/popup_menu.h"
#include "user/frame/window_surface.h"
#include "user_input.h"

namespace user_test {
namespace {

constexpr UINT kHold = 0x0970;
constexpr UINT kGrayed = 0x0990;

// A program with an icon whose system menu has an item of its own, and
// that notes the commands and double clicks it gets.
struct IconProgram {
    static inline std::vector<UINT> commands;
    static inline int double_clicks = 0;

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        switch (msg) {
            case WM_SYSCOMMAND:
                if ((wParam & 0xFFF0) == kHold || (wParam & 0xFFF0) == SC_CLOSE || (wParam & 0xFFF0) == SC_RESTORE) {
                    commands.push_back(static_cast<UINT>(wParam));
                    return 0;
                }
                return DefWindowProc(hwnd, msg, wParam, lParam);
            case WM_NCLBUTTONDBLCLK:
                ++double_clicks;
                return IsIconic(hwnd) ? 0 : DefWindowProc(hwnd, msg, wParam, lParam);
            default:
                return DefWindowProc(hwnd, msg, wParam, lParam);
        }
    }

    static int Main() {
        win16::testing::RegisterProgramClass("IconProgram", Proc);
        const HWND hwnd = CreateWindow("IconProgram", "icon", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, win16::kAppInstance, nullptr);
        const HMENU menu = GetSystemMenu(hwnd, FALSE);
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenu(menu, MF_STRING | MF_CHECKED, kHold, "Hold");
        AppendMenu(menu, MF_STRING | MF_GRAYED, kGrayed, "Grayed");
        ShowWindow(hwnd, SW_SHOWMINIMIZED);
        MSG msg;
        while (GetMessage(&msg, 0, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        return 0;
    }
};

class PopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        IconProgram::commands.clear();
        IconProgram::double_clicks = 0;
        runner_.Start(IconProgram::Main);
        icon_ = FindWindow("IconProgram", nullptr);
        ASSERT_NE(icon_, 0);
        GetWindowRect(icon_, &icon_rect_);
    }
    void TearDown() override { runner_.Stop(); }

    // Opens the icon's menu with a click on it, and leaves it open.
    HWND OpenMenu(uint32_t time = 1000) {
        runner_.Headless().HoldNextMenu();
        Click(icon_, Middle(icon_rect_), time);
        const HWND menu = FindWindow("#32768", nullptr);
        EXPECT_TRUE(runner_.Headless().MenuOpen());
        return menu;
    }
    void Click(HWND top, POINT at, uint32_t time) { ClickAt(runner_, top, at, time); }
    void Key(WPARAM vk) { PressKey(runner_, vk); }
    static POINT Middle(const RECT& r) { return MiddleOf(r); }
    // The item's place in the menu window's own pixels.
    static RECT ItemIn(HWND menu, UINT command) {
        const std::optional<RECT> item = win16::user::OpenMenuItemRect(command);
        EXPECT_TRUE(item.has_value());
        RECT window;
        GetWindowRect(menu, &window);
        return RECT{item->left - window.left, item->top - window.top, item->right - window.left, item->bottom - window.top};
    }

    win16::testing::ProgramRunner runner_;
    HWND icon_ = 0;
    RECT icon_rect_{};
};

TEST_F(PopupMenuTest, TheMenuIsAWindowAboveTheIconDrawnAsWindows31DrewIt) {
    const HWND menu = OpenMenu();
    ASSERT_NE(menu, 0);
    EXPECT_TRUE(IsWindowVisible(menu));
    EXPECT_NE(GetActiveWindow(), menu) << "a menu never takes the activation";
    RECT r;
    GetWindowRect(menu, &r);
    EXPECT_EQ(r.left, icon_rect_.left);
    EXPECT_EQ(r.bottom, icon_rect_.top) << "it stands on the icon";

    const win16::gdi::Surface* s = win16::user::WindowSurface(menu);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->At(0, 5), 0x000000u) << "its black frame";
    EXPECT_EQ(s->At(r.right - r.left - 4, 3), 0xFFFFFFu) << "white inside";
    const RECT hold = ItemIn(menu, kHold);
    const RECT check_area{hold.left, hold.top, hold.left + 16, hold.bottom};
    EXPECT_TRUE(Holds(*s, check_area, 0x000000)) << "the checked item's mark";
    const RECT close = ItemIn(menu, SC_CLOSE);
    EXPECT_FALSE(Holds(*s, RECT{close.left, close.top, close.left + 16, close.bottom}, 0x000000)) << "no mark for the rest";
    EXPECT_TRUE(Holds(*s, ItemIn(menu, kGrayed), 0x808080)) << "a grayed item in grey";

    Key(VK_DOWN);
    EXPECT_TRUE(Holds(*s, ItemIn(menu, SC_RESTORE), 0x000080)) << "the highlight";
    Key(VK_ESCAPE);
    EXPECT_FALSE(runner_.Headless().MenuOpen());
    EXPECT_FALSE(IsWindow(menu));
    EXPECT_TRUE(IconProgram::commands.empty());
    EXPECT_EQ(runner_.Headless().Menus().back().choice, 0u);
}

TEST_F(PopupMenuTest, TheKeyboardAndAClickChoose) {
    OpenMenu();
    Key(VK_UP);  // round to the last item, the grayed one
    Key(VK_UP);
    Key(VK_RETURN);
    EXPECT_EQ(IconProgram::commands, (std::vector<UINT>{kHold}));

    const HWND menu = OpenMenu(5000);
    RECT grayed;
    grayed = *win16::user::OpenMenuItemRect(kGrayed);
    Click(menu, Middle(grayed), 6000);
    EXPECT_TRUE(runner_.Headless().MenuOpen()) << "a grayed item is not chosen";
    Click(menu, Middle(*win16::user::OpenMenuItemRect(SC_CLOSE)), 7000);
    EXPECT_FALSE(runner_.Headless().MenuOpen());
    EXPECT_EQ(IconProgram::commands, (std::vector<UINT>{kHold, SC_CLOSE}));

    // A scripted choice clicks its item too.
    runner_.Headless().ScriptMenuChoice(kHold);
    Click(icon_, Middle(icon_rect_), 20'000);
    EXPECT_EQ(IconProgram::commands.back(), kHold);
}

TEST_F(PopupMenuTest, APressElsewhereLeavesItAndGoesOnThere) {
    OpenMenu(1000);
    // The second click of a double click on the icon: the menu goes, the
    // press reaches the icon as the double click it is.
    Click(icon_, Middle(icon_rect_), 1200);
    EXPECT_FALSE(runner_.Headless().MenuOpen());
    EXPECT_EQ(IconProgram::double_clicks, 1);
    EXPECT_TRUE(IconProgram::commands.empty());
}

// A captioned window's menu drops from below its system-menu box, so a
// second click on the box lands there: a double click, which closes.
TEST_F(PopupMenuTest, ADoubleClickOnTheSystemMenuBoxCloses) {
    HWND dialog = 0;
    runner_.Call([&] {
        dialog = CreateWindow("IconProgram", "dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 100, 100, 200, 100, 0,
                              0, win16::kAppInstance, nullptr);
    });
    RECT window;
    GetWindowRect(dialog, &window);
    const POINT box{window.left + 6, window.top + 8};
    ASSERT_EQ(SendMessage(dialog, WM_NCHITTEST, 0, MAKELPARAM(box.x, box.y)), HTSYSMENU);
    runner_.Headless().HoldNextMenu();
    Click(dialog, box, 1000);
    ASSERT_TRUE(runner_.Headless().MenuOpen());
    RECT menu, client;
    GetWindowRect(FindWindow("#32768", nullptr), &menu);
    GetClientRect(dialog, &client);
    POINT client_origin{0, 0};
    ClientToScreen(dialog, &client_origin);
    EXPECT_EQ(menu.top, client_origin.y) << "below the caption";
    EXPECT_EQ(menu.left, window.left + (window.right - window.left - client.right) / 2) << "inside the frame";
    Click(dialog, box, 1200);
    EXPECT_FALSE(runner_.Headless().MenuOpen());
    EXPECT_EQ(IconProgram::commands, (std::vector<UINT>{SC_CLOSE}));

    // A slower second click on the box only closes its menu.
    runner_.Headless().HoldNextMenu();
    Click(dialog, box, 5000);
    ASSERT_TRUE(runner_.Headless().MenuOpen());
    const size_t menus = runner_.Headless().Menus().size();
    Click(dialog, box, 6000);
    EXPECT_FALSE(runner_.Headless().MenuOpen());
    EXPECT_EQ(runner_.Headless().Menus().size(), menus) << "no menu opened again";
    EXPECT_EQ(IconProgram::commands, (std::vector<UINT>{SC_CLOSE}));
}

TEST_F(PopupMenuTest, AltSpaceOpensTheIconsMenuWithItsFirstItemLit) {
    runner_.Headless().HoldNextMenu();
    runner_.Call([this] {
        const LPARAM alt = 1 | (1L << 29);
        win16::user::PostInput(icon_, WM_SYSKEYDOWN, VK_MENU, alt, POINT{});
        win16::user::PostInput(icon_, WM_SYSKEYDOWN, VK_SPACE, alt, POINT{});
    });
    runner_.RunUntilIdle();
    ASSERT_TRUE(runner_.Headless().MenuOpen());
    const HWND menu = FindWindow("#32768", nullptr);
    const win16::gdi::Surface* s = win16::user::WindowSurface(menu);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(Holds(*s, ItemIn(menu, SC_RESTORE), 0x000080)) << "the first item is lit";
    Key(VK_RETURN);
    EXPECT_EQ(IconProgram::commands, (std::vector<UINT>{SC_RESTORE})) << "Enter asks for a restore";
}

// Window managers keep Alt+Space; Shift+F10 and the context-menu key open
// the icon's menu as well, and F10 alone does not.
TEST_F(PopupMenuTest, ShiftF10AndTheMenuKeyOpenTheIconsMenu) {
    struct Case {
        std::vector<WPARAM> keys;  // pressed in order, released in reverse
        bool opens;
    };
    const Case cases[] = {{{VK_SHIFT, VK_F10}, true}, {{VK_APPS}, true}, {{VK_F10}, false}, {{VK_SHIFT, 'A'}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.back());
        runner_.Headless().HoldNextMenu();
        runner_.Call([&] {
            for (WPARAM vk : c.keys) win16::user::KeyInput(icon_, vk, 1, true, false);
            for (auto vk = c.keys.rbegin(); vk != c.keys.rend(); ++vk) {
                win16::user::KeyInput(icon_, *vk, static_cast<LPARAM>(0xC0000001), false, false);
            }
        });
        runner_.RunUntilIdle();
        EXPECT_EQ(runner_.Headless().MenuOpen(), c.opens);
        if (runner_.Headless().MenuOpen()) Key(VK_ESCAPE);
        runner_.RunUntilIdle();
        ASSERT_FALSE(runner_.Headless().MenuOpen());
    }
}

}  // namespace
}  // namespace user_test
