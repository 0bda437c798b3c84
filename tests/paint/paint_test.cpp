// Window surfaces and window DCs, read back as pixels on the headless
// backend: what WM_PAINT draws lands in the window's own surface, an icon's
// whole window is its 36 x 36 pixels, children draw inside their place in
// their parent's surface, the update region clips BeginPaint, and the icon
// title shows its window's title.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "gdi/object_count.h"
#include "kernel/module.h"
#include "kernel/time_source.h"
#include "user/frame/icon_title_look.h"
#include "user/headless/headless_presentation.h"
#include "user/input.h"
#include "user/windows/user_system.h"
#include "user/frame/window_surface.h"
#include "win16/gdi.h"
#include "win16/user.h"

namespace {

using win16::user::WindowSurface;

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kDesktop = 0xC0C0C0;

// The headless backend, counting what it is told about pixels.
class CountingPresentation final : public win16::user::Presentation {
public:
    int pixel_notes = 0;
    HWND last_noted = 0;

    win16::user::ScreenSize Screen() const override { return inner_.Screen(); }
    win16::user::ScreenSize IconTitleSize(std::string_view text) const override {
        const SIZE size = win16::user::IconTitleExtent(text);
        return {size.cx, size.cy};
    }
    void WindowCreated(HWND hwnd, const win16::user::WindowLook& look) override { inner_.WindowCreated(hwnd, look); }
    void WindowDestroyed(HWND hwnd) override { inner_.WindowDestroyed(hwnd); }
    void WindowChanged(HWND hwnd, win16::user::WindowChange change, const win16::user::WindowLook& look) override {
        inner_.WindowChanged(hwnd, change, look);
    }
    void WindowRaised(HWND hwnd, const win16::user::WindowLook& look) override { inner_.WindowRaised(hwnd, look); }
    void WindowPixelsChanged(HWND hwnd, const win16::gdi::Surface&, const RECT&) override {
        ++pixel_notes;
        last_noted = hwnd;
    }
    std::string KeyCharacters(const MSG& key) override { return inner_.KeyCharacters(key); }
    void MessageBoxOpened(HWND box, const win16::user::MessageBoxRequest& r) override { inner_.MessageBoxOpened(box, r); }
    void MessageBoxClosed(HWND box, int answer) override { inner_.MessageBoxClosed(box, answer); }
    void MenuOpened(HWND menu_window, const win16::user::MenuRequest& r) override { inner_.MenuOpened(menu_window, r); }
    void MenuClosed(HWND menu_window, UINT choice) override { inner_.MenuClosed(menu_window, choice); }
    void HoldPointer(HWND hwnd) override { inner_.HoldPointer(hwnd); }
    void Beep(UINT alert) override { inner_.Beep(alert); }

private:
    win16::user::HeadlessPresentation inner_;
};

// What the test window's WM_PAINT does; nothing but the default when empty.
std::function<void(HWND, PAINTSTRUCT&)>& PaintAction() {
    static std::function<void(HWND, PAINTSTRUCT&)> action;
    return action;
}
PAINTSTRUCT& LastPaint() {
    static PAINTSTRUCT ps;
    return ps;
}

LRESULT PaintingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT && PaintAction()) {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        PaintAction()(hwnd, ps);
        LastPaint() = ps;
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class PaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        win16::SetTimeSource(&clock_);
        auto presentation = std::make_unique<CountingPresentation>();
        presentation_ = presentation.get();
        win16::user::StartUser(win16::user::UserConfig{std::move(presentation)});
        red_ = CreateSolidBrush(RGB(255, 0, 0));
        Register("Red", red_);
        Register("Bare", 0);
        PaintAction() = nullptr;
    }
    void TearDown() override {
        PaintAction() = nullptr;
        win16::user::StopUser();
        DeleteObject(red_);
        win16::SetTimeSource(nullptr);
    }

    static void Register(const char* name, HBRUSH background) {
        WNDCLASS wc{};
        wc.lpfnWndProc = PaintingProc;
        wc.hInstance = win16::kAppInstance;
        wc.hbrBackground = background;
        wc.lpszClassName = name;
        ASSERT_NE(RegisterClass(&wc), 0);
    }

    static HWND MakeWindow(const char* cls, const char* title, DWORD style = WS_OVERLAPPEDWINDOW) {
        return CreateWindow(cls, title, style, 100, 100, 200, 150, 0, 0, win16::kAppInstance, nullptr);
    }

    // A pixel of the window's client area, read from its surface.
    static uint32_t ClientPixel(HWND hwnd, int x, int y) {
        POINT p{x, y};
        ClientToScreen(hwnd, &p);
        RECT window;
        GetWindowRect(hwnd, &window);
        return WindowSurface(hwnd)->At(p.x - window.left, p.y - window.top);
    }

    static HWND IconTitleOf(HWND icon) {
        struct Search {
            HWND icon;
            HWND found;
        } search{icon, 0};
        EnumTaskWindows(GetWindowTask(icon), [](HWND hwnd, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            char name[10];
            GetClassName(hwnd, name, sizeof name);
            if (std::string(name) == "#32772" && GetParent(hwnd) == s->icon) {
                s->found = hwnd;
                return FALSE;
            }
            return TRUE;
        }, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    win16::VirtualTimeSource clock_{0};
    CountingPresentation* presentation_ = nullptr;
    HBRUSH red_ = 0;
};

TEST_F(PaintTest, WmPaintDrawsOverTheErasedClientAreaAndLeavesTheWindowValid) {
    PaintAction() = [](HWND, PAINTSTRUCT& ps) {
        const RECT square{10, 10, 20, 20};
        FillRect(ps.hdc, &square, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    };
    const HWND hwnd = MakeWindow("Red", "painted");
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);

    EXPECT_EQ(LastPaint().fErase, FALSE) << "the class brush erased it";
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(LastPaint().rcPaint.right, client.right);
    EXPECT_EQ(LastPaint().rcPaint.bottom, client.bottom);
    EXPECT_EQ(ClientPixel(hwnd, 0, 0), kRed);
    EXPECT_EQ(ClientPixel(hwnd, 10, 10), 0x000000u);
    EXPECT_EQ(ClientPixel(hwnd, 19, 19), 0x000000u);
    EXPECT_EQ(ClientPixel(hwnd, 20, 20), kRed);
    EXPECT_EQ(ClientPixel(hwnd, client.right - 1, client.bottom - 1), kRed);
    // The frame around the client area is not the client's to paint: USER
    // draws it, black at its outer edge.
    EXPECT_EQ(WindowSurface(hwnd)->At(0, 0), 0x000000u);

    RECT update;
    EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, hwnd, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    EXPECT_EQ(presentation_->last_noted, hwnd);
}

TEST_F(PaintTest, EveryWindowDrawsItsOwnFrameAndCaption) {
    const HWND first = MakeWindow("Red", "first");
    ShowWindow(first, SW_SHOWNORMAL);
    const HWND dialog = CreateWindowEx(WS_EX_DLGMODALFRAME, "Red", "second", WS_POPUP | WS_CAPTION | WS_SYSMENU, 300, 200,
                                       200, 100, 0, 0, win16::kAppInstance, nullptr);
    ShowWindow(dialog, SW_SHOWNORMAL);
    const int thick = GetSystemMetrics(SM_CXFRAME), modal = GetSystemMetrics(SM_CXDLGFRAME);
    const auto caption_at = [](HWND hwnd, int frame) {
        RECT r;
        GetWindowRect(hwnd, &r);
        return WindowSurface(hwnd)->At((r.right - r.left) / 2 + 20, frame + 4);
    };
    const auto text_in_caption = [](HWND hwnd, int frame, uint32_t colour) {
        RECT r;
        GetWindowRect(hwnd, &r);
        const win16::gdi::Surface& s = *WindowSurface(hwnd);
        for (int y = frame; y < frame + 18; ++y)
            for (int x = frame + 20; x < r.right - r.left - frame - 40; ++x)
                if (s.At(x, y) == colour) return true;
        return false;
    };
    // The active window's caption is dark blue with white text, the other's
    // white with black text.
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(caption_at(dialog, modal), 0x000080u);
    EXPECT_TRUE(text_in_caption(dialog, modal, kWhite));
    EXPECT_EQ(caption_at(first, thick), kWhite);
    EXPECT_TRUE(text_in_caption(first, thick, 0x000000));
    EXPECT_EQ(WindowSurface(dialog)->At(1, 20), 0x000080u) << "a dialog frame in the caption's colour";
    EXPECT_EQ(WindowSurface(first)->At(1, 20), GetSysColor(COLOR_INACTIVEBORDER)) << "a sizing frame in the border's colour";
    EXPECT_EQ(WindowSurface(first)->At(thick + 1, thick + 2), 0xC0C0C0u) << "the system-menu box";

    SetActiveWindow(first);
    EXPECT_EQ(caption_at(first, thick), 0x000080u) << "WM_NCACTIVATE draws it again";
    EXPECT_EQ(caption_at(dialog, modal), kWhite);
    EXPECT_EQ(WindowSurface(dialog)->At(1, 20), kWhite) << "an inactive dialog frame";
    // A new title goes into the caption at once.
    SetWindowText(dialog, "");
    EXPECT_FALSE(text_in_caption(dialog, modal, 0x000000));
}

// While another program has the keyboard, the active window's caption is
// drawn inactive, also when it is painted again or another window becomes
// active; it is drawn active again when the keyboard comes back.
TEST_F(PaintTest, ACaptionIsDrawnActiveOnlyWhileTheProgramHasTheKeyboard) {
    const HWND first = MakeWindow("Red", "first");
    ShowWindow(first, SW_SHOWNORMAL);
    const HWND second = MakeWindow("Red", "second");
    const int thick = GetSystemMetrics(SM_CXFRAME);
    const auto caption_of = [thick](HWND hwnd) {
        RECT r;
        GetWindowRect(hwnd, &r);
        return WindowSurface(hwnd)->At((r.right - r.left) / 2 + 20, thick + 4);
    };
    ASSERT_EQ(caption_of(first), 0x000080u);
    win16::user::KeyboardHeld(false);
    EXPECT_EQ(GetActiveWindow(), first) << "still the program's active window";
    EXPECT_EQ(caption_of(first), kWhite);
    SetWindowPos(first, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    EXPECT_EQ(caption_of(first), kWhite) << "painted again";
    ShowWindow(second, SW_SHOWNORMAL);
    EXPECT_EQ(caption_of(second), kWhite) << "activated without the keyboard";
    win16::user::KeyboardHeld(true);
    EXPECT_EQ(caption_of(second), 0x000080u);
    EXPECT_EQ(caption_of(first), kWhite);
}

TEST_F(PaintTest, WithoutAClassBrushTheProgramIsToldToErase) {
    PaintAction() = [](HWND, PAINTSTRUCT&) {};
    const HWND hwnd = MakeWindow("Bare", "bare");
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    EXPECT_EQ(LastPaint().fErase, TRUE);
}

TEST_F(PaintTest, BeginPaintIsClippedToTheInvalidPart) {
    const HWND hwnd = MakeWindow("Bare", "partial");
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    PaintAction() = [](HWND, PAINTSTRUCT& ps) {
        const RECT everything{0, 0, 1000, 1000};
        FillRect(ps.hdc, &everything, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    };
    const RECT part{30, 40, 50, 45};
    InvalidateRect(hwnd, &part, FALSE);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
    EXPECT_EQ(update.left, 30);
    EXPECT_EQ(update.bottom, 45);
    UpdateWindow(hwnd);

    EXPECT_EQ(LastPaint().fErase, FALSE) << "no erasing was asked for";
    EXPECT_EQ(ClientPixel(hwnd, 30, 40), 0x000000u);
    EXPECT_EQ(ClientPixel(hwnd, 49, 44), 0x000000u);
    EXPECT_EQ(ClientPixel(hwnd, 29, 40), kWhite);
    EXPECT_EQ(ClientPixel(hwnd, 50, 44), kWhite);
    EXPECT_EQ(ClientPixel(hwnd, 30, 45), kWhite);
}

TEST_F(PaintTest, ValidateRectCancelsThePaint) {
    int paints = 0;
    PaintAction() = [&](HWND, PAINTSTRUCT&) { ++paints; };
    const HWND hwnd = MakeWindow("Bare", "validated");
    ShowWindow(hwnd, SW_SHOWNORMAL);
    ValidateRect(hwnd, nullptr);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, hwnd, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    UpdateWindow(hwnd);
    EXPECT_EQ(paints, 0);
}

TEST_F(PaintTest, TheWholeWindowDcOfAnIconIsItsThirtySixPixels) {
    const HWND hwnd = MakeWindow("Bare", "icon");
    ShowWindow(hwnd, SW_SHOWMINIMIZED);
    UpdateWindow(hwnd);

    const HDC hdc = GetWindowDC(hwnd);
    const RECT all{-10, -10, 100, 100};
    FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetPixel(hdc, 35, 35, RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(hdc, 35, 35), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(hdc, 36, 36), CLR_INVALID) << "nothing beyond the icon";
    const int notes = presentation_->pixel_notes;
    EXPECT_EQ(ReleaseDC(hwnd, hdc), 1);
    EXPECT_EQ(presentation_->pixel_notes, notes + 1) << "released, the new pixels are told";

    const win16::gdi::Surface* surface = WindowSurface(hwnd);
    ASSERT_EQ(surface->Width(), 36);
    ASSERT_EQ(surface->Height(), 36);
    EXPECT_EQ(surface->At(0, 0), 0x000000u);
    EXPECT_EQ(surface->At(35, 35), kBlue);
    // GetDC of an icon is the same area.
    const HDC client = GetDC(hwnd);
    EXPECT_EQ(GetPixel(client, 35, 35), RGB(0, 0, 255));
    ReleaseDC(hwnd, client);
    EXPECT_EQ(presentation_->pixel_notes, notes + 1) << "a DC that drew nothing is not told";
}

TEST_F(PaintTest, AChildDrawsOnlyInsideItsPlaceInItsParent) {
    const HWND parent = MakeWindow("Bare", "parent");
    const HWND child = CreateWindow("Bare", "", WS_CHILD | WS_VISIBLE, 10, 15, 20, 8, parent, 0, win16::kAppInstance, nullptr);
    ShowWindow(parent, SW_SHOWNORMAL);
    UpdateWindow(parent);
    EXPECT_EQ(WindowSurface(child), nullptr) << "a child has no surface of its own";

    const HDC hdc = GetDC(child);
    const RECT everything{-100, -100, 1000, 1000};
    FillRect(hdc, &everything, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(child, hdc);
    EXPECT_EQ(ClientPixel(parent, 10, 15), 0x000000u);
    EXPECT_EQ(ClientPixel(parent, 29, 22), 0x000000u);
    EXPECT_EQ(ClientPixel(parent, 9, 15), kWhite);
    EXPECT_EQ(ClientPixel(parent, 30, 22), kWhite);
    EXPECT_EQ(ClientPixel(parent, 10, 23), kWhite);
    EXPECT_EQ(presentation_->last_noted, parent) << "the top-level window's pixels changed";
}

TEST_F(PaintTest, ThePartAParentRepaintsIsRepaintedByTheChildrenOnIt) {
    int child_paints = 0;
    const HWND parent = MakeWindow("Bare", "parent");
    const HWND child = CreateWindow("Bare", "", WS_CHILD | WS_VISIBLE, 10, 15, 20, 8, parent, 0, win16::kAppInstance, nullptr);
    ShowWindow(parent, SW_SHOWNORMAL);
    UpdateWindow(parent);
    UpdateWindow(child);
    PaintAction() = [&](HWND hwnd, PAINTSTRUCT&) { child_paints += hwnd == child; };
    const RECT over_child{0, 0, 12, 17};
    InvalidateRect(parent, &over_child, TRUE);
    UpdateWindow(parent);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(child, &update, FALSE));
    EXPECT_EQ(update.right, 2);
    EXPECT_EQ(update.bottom, 2);
    const RECT away{100, 100, 110, 110};
    ValidateRect(child, nullptr);
    InvalidateRect(parent, &away, TRUE);
    UpdateWindow(parent);
    EXPECT_FALSE(GetUpdateRect(child, &update, FALSE));
}

TEST_F(PaintTest, FramesWithoutACaptionAreDrawnWithTheFirstPaint) {
    const HWND dialog = CreateWindowEx(WS_EX_DLGMODALFRAME, "Red", "", WS_POPUP | WS_BORDER, 10, 10, 100, 60, 0, 0,
                                       win16::kAppInstance, nullptr);
    const HWND child = CreateWindow("Bare", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 20, 30, 10, dialog, 0,
                                    win16::kAppInstance, nullptr);
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
    UpdateWindow(child);
    const win16::gdi::Surface& s = *WindowSurface(dialog);
    const uint32_t navy = 0x000080;
    EXPECT_EQ(s.At(0, 0), 0x000000u) << "the modal frame: black";
    EXPECT_EQ(s.At(1, 30), navy) << "the caption colour";
    EXPECT_EQ(s.At(2, 30), navy);
    EXPECT_EQ(s.At(3, 30), 0x000000u) << "and black again";
    EXPECT_EQ(s.At(4, 30), kRed) << "the client area inside";
    POINT corner{0, 0};
    ClientToScreen(child, &corner);
    EXPECT_EQ(s.At(corner.x - 10 - 1, corner.y - 10 - 1), 0x000000u) << "the child's border";
    EXPECT_EQ(s.At(corner.x - 10, corner.y - 10), kRed) << "inside, a child without a brush leaves what was there";
}

TEST_F(PaintTest, TheIconTitleShowsTheTitleCentredInTheDesktopColours) {
    const HWND hwnd = MakeWindow("Bare", "ABC");
    ShowWindow(hwnd, SW_SHOWMINIMIZED);
    const HWND title = IconTitleOf(hwnd);
    ASSERT_NE(title, 0);
    ASSERT_TRUE(IsWindowVisible(title));
    UpdateWindow(title);

    const win16::gdi::Surface& pixels = *WindowSurface(title);
    int first_ink = pixels.Width(), last_ink = -1;
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x)
            if (pixels.At(x, y) != kDesktop) {
                first_ink = std::min(first_ink, x);
                last_ink = std::max(last_ink, x);
            }
    ASSERT_GE(last_ink, first_ink) << "the text was drawn";
    EXPECT_EQ(pixels.At(0, 0), kDesktop);
    EXPECT_LE(std::abs(first_ink - (pixels.Width() - 1 - last_ink)), 2) << "centred";

    // A new title is drawn anew.
    SetWindowText(hwnd, "ABD");
    RECT update;
    EXPECT_TRUE(GetUpdateRect(title, &update, FALSE));
}

TEST_F(PaintTest, ALongIconTitleWrapsToThreeLinesAtMostWithinTheIconSpacing) {
    const SIZE one = win16::user::IconTitleExtent("Clock");
    const SIZE two = win16::user::IconTitleExtent("Nozo Clock Nozo Clock");
    const SIZE many = win16::user::IconTitleExtent("one two three four five six seven eight nine ten");
    EXPECT_LE(two.cx, GetSystemMetrics(SM_CXICONSPACING));
    EXPECT_GT(two.cy, one.cy);
    EXPECT_LE(many.cx, GetSystemMetrics(SM_CXICONSPACING));
    EXPECT_EQ(many.cy - 2, 3 * (one.cy - 2)) << "three lines of the one-line height";
}

TEST_F(PaintTest, PaintingHoldsNoGdiObjects) {
    PaintAction() = [](HWND, PAINTSTRUCT& ps) { TextOut(ps.hdc, 0, 0, "x", 1); };
    const HWND hwnd = MakeWindow("Red", "counted");
    ShowWindow(hwnd, SW_SHOWMINIMIZED);
    UpdateWindow(hwnd);
    UpdateWindow(IconTitleOf(hwnd));
    const auto before = win16::gdi::LiveObjects();
    for (int i = 0; i < 20; ++i) {
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
        SetWindowText(hwnd, i % 2 ? "one" : "two");
        UpdateWindow(IconTitleOf(hwnd));
        ReleaseDC(hwnd, GetWindowDC(hwnd));
        ReleaseDC(0, GetDC(0));
    }
    EXPECT_EQ(win16::gdi::LiveObjects(), before);
}

}  // namespace
