// The X11 presentation against a real server (run_under_xvfb.sh starts
// one): the pixels the server shows are the window's at every scale, with
// shared memory and without, a redraw of unchanged pixels sends nothing,
// a title change reaches the window manager's properties, and a long run
// of face updates, titles, menus, message boxes and windows leaves no X
// resource, shared memory segment or GDI object behind, and no X error.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "backend/x11/x11_presentation.h"
#include "gdi/object_count.h"
#include "kernel/module.h"
#include "kernel/time_source.h"
#include "user/dialogs/message_box.h"
#include "user/menus/popup_menu.h"
#include "user/windows/user_system.h"
#include "user/frame/window_surface.h"

namespace {

using win16::x11::X11Presentation;

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// USER on the X server, and a connection of the test's own to look at it.
class LiveTest : public ::testing::Test {
protected:
    void Start(int scale, bool shared_memory) {
        if (shared_memory) {
            unsetenv("NOZOS_NO_SHM");
        } else {
            setenv("NOZOS_NO_SHM", "1", 1);
        }
        std::unique_ptr<X11Presentation> presentation = X11Presentation::Open(nullptr, scale);
        ASSERT_TRUE(presentation) << "no X display";
        presentation_ = presentation.get();
        win16::user::StartUser(win16::user::UserConfig{std::move(presentation)});
        WNDCLASS wc{};
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = win16::kAppInstance;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "Live";
        RegisterClass(&wc);
        look_ = XOpenDisplay(nullptr);
        ASSERT_NE(look_, nullptr);
    }
    void TearDown() override {
        if (presentation_ != nullptr) win16::user::StopUser();
        if (look_ != nullptr) XCloseDisplay(look_);
        unsetenv("NOZOS_NO_SHM");
    }

    // Lets the server and the program catch up with each other.
    void Settle() {
        for (int round = 0; round < 5; ++round) {
            XSync(presentation_->Connection().Dpy(), False);
            usleep(2000);
            win16::user::Events().DispatchReady();
            MSG msg;
            while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        }
    }

    static HWND MakeWindow(int cmd, const char* title = "live") {
        HWND hwnd = CreateWindow("Live", title, WS_OVERLAPPEDWINDOW, 50, 60, 200, 120, 0, 0, win16::kAppInstance, nullptr);
        ShowWindow(hwnd, cmd);
        UpdateWindow(hwnd);
        return hwnd;
    }

    // What the server shows at (x, y) of an X window, as 0xRRGGBB.
    uint32_t Shown(Window window, int x, int y) {
        XImage* image = XGetImage(look_, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) return 0xDEADBEEF;
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return static_cast<uint32_t>(pixel & 0xFFFFFF);
    }

    X11Presentation* presentation_ = nullptr;
    Display* look_ = nullptr;
    win16::VirtualTimeSource clock_{0};
};

struct ScaleCase {
    int scale;
    bool shared_memory;
};

class LivePixelTest : public LiveTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(LivePixelTest, TheServerShowsTheWindowsPixelsScaledUp) {
    const ScaleCase c = GetParam();
    Start(c.scale, c.shared_memory);
    EXPECT_EQ(presentation_->Connection().HasShm(), c.shared_memory);
    const HWND hwnd = MakeWindow(SW_SHOWNORMAL);
    HDC hdc = GetDC(hwnd);
    const RECT square{10, 20, 14, 23};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(hdc, &square, red);
    DeleteObject(red);
    SetPixel(hdc, 0, 0, RGB(0, 0, 255));
    ReleaseDC(hwnd, hdc);
    Settle();

    const Window shown = presentation_->HostOf(hwnd);
    ASSERT_NE(shown, static_cast<Window>(None));
    const int s = c.scale;
    // The X window is the whole window, its own frame and caption
    // included, each pixel s x s.
    RECT outer;
    GetWindowRect(hwnd, &outer);
    POINT client{0, 0};
    ClientToScreen(hwnd, &client);
    const int x = (client.x - outer.left) * s, y = (client.y - outer.top) * s;
    EXPECT_EQ(Shown(shown, 0, 0), 0x000000u) << "the frame's black edge";
    EXPECT_EQ(Shown(shown, (outer.right - outer.left) / 2 * s, 10 * s), 0x000080u) << "the active caption";
    EXPECT_EQ(Shown(shown, x, y), 0x0000FFu);
    EXPECT_EQ(Shown(shown, x + s - 1, y + s - 1), 0x0000FFu);
    EXPECT_EQ(Shown(shown, x + s, y), 0xFFFFFFu);
    EXPECT_EQ(Shown(shown, x + 10 * s, y + 20 * s), 0xFF0000u);
    EXPECT_EQ(Shown(shown, x + 14 * s - 1, y + 23 * s - 1), 0xFF0000u);
    EXPECT_EQ(Shown(shown, x + 14 * s, y + 23 * s), 0xFFFFFFu);

    // Drawing the same pixels again sends nothing to the server; a change
    // around pixels that stay reaches it whole.
    Display* dpy = presentation_->Connection().Dpy();
    const unsigned long requests = NextRequest(dpy);
    hdc = GetDC(hwnd);
    red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(hdc, &square, red);
    ReleaseDC(hwnd, hdc);
    EXPECT_EQ(NextRequest(dpy), requests) << "an unchanged square went out again";
    hdc = GetDC(hwnd);
    const RECT ring{8, 18, 16, 25};
    FillRect(hdc, &ring, red);
    DeleteObject(red);
    SetPixel(hdc, 12, 21, RGB(0, 0, 255));
    ReleaseDC(hwnd, hdc);
    EXPECT_NE(NextRequest(dpy), requests);
    Settle();
    EXPECT_EQ(Shown(shown, x + 8 * s, y + 18 * s), 0xFF0000u);
    EXPECT_EQ(Shown(shown, x + 16 * s - 1, y + 25 * s - 1), 0xFF0000u);
    EXPECT_EQ(Shown(shown, x + 16 * s, y + 25 * s), 0xFFFFFFu);
    EXPECT_EQ(Shown(shown, x + 11 * s, y + 21 * s + s - 1), 0xFF0000u);
    EXPECT_EQ(Shown(shown, x + 12 * s + s - 1, y + 21 * s + s - 1), 0x0000FFu);

    // An icon shows its whole 36 x 36 window.
    ShowWindow(hwnd, SW_SHOWMINIMIZED);
    UpdateWindow(hwnd);
    hdc = GetWindowDC(hwnd);
    SetPixel(hdc, 35, 35, RGB(0, 255, 0));
    ReleaseDC(hwnd, hdc);
    Settle();
    const Window icon = presentation_->HostOf(hwnd);
    XWindowAttributes attributes;
    XGetWindowAttributes(look_, icon, &attributes);
    EXPECT_EQ(attributes.width, 36 * s);
    EXPECT_EQ(Shown(icon, 36 * s - 1, 36 * s - 1), 0x00FF00u);
    EXPECT_EQ(win16::x11::X11Connection::ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, LivePixelTest,
                         ::testing::Values(ScaleCase{1, true}, ScaleCase{3, true}, ScaleCase{2, false}));

TEST_F(LiveTest, ANewTitleReachesTheWindowManager) {
    Start(1, true);
    const HWND hwnd = MakeWindow(SW_SHOWMINIMIZED, "first");
    SetWindowText(hwnd, "second \x83\x41");  // ア
    Settle();
    XTextProperty name{};
    ASSERT_TRUE(XGetTextProperty(look_, presentation_->HostOf(hwnd), &name, XInternAtom(look_, "_NET_WM_NAME", False)));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name.value), name.nitems), "second \xE3\x82\xA2");
    XFree(name.value);
}

// With a method that cannot show composition over the caret (Xlib's own,
// where no input method server runs), a field's caret moving keeps the
// window's input context: typing goes on through the same one.
TEST_F(LiveTest, ACaretMovingKeepsTheInputContext) {
    Start(1, true);
    const HWND hwnd = MakeWindow(SW_SHOWNORMAL);
    const HWND field = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 150, 24, hwnd,
                                    0, win16::kAppInstance, nullptr);
    SetFocus(field);
    Settle();
    const XIC context = presentation_->HostWindowOf(hwnd)->InputContext();
    ASSERT_NE(context, nullptr);
    for (char c : std::string("abc")) {
        SendMessage(field, WM_CHAR, static_cast<WPARAM>(c), 1);
        Settle();
        EXPECT_EQ(presentation_->HostWindowOf(hwnd)->InputContext(), context);
    }
}

// Root window properties that a desktop sets, set for one test.
class RootProperties {
public:
    explicit RootProperties(Display* d) : d_(d) {}
    ~RootProperties() {
        for (Atom a : set_) XDeleteProperty(d_, DefaultRootWindow(d_), a);
        XSync(d_, False);
    }
    void Cardinals(const char* name, std::vector<long> values) {
        const Atom a = XInternAtom(d_, name, False);
        XChangeProperty(d_, DefaultRootWindow(d_), a, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(values.data()), static_cast<int>(values.size()));
        set_.push_back(a);
        XSync(d_, False);
    }
    void Text(const char* name, const std::string& text) {
        const Atom a = XInternAtom(d_, name, False);
        XChangeProperty(d_, DefaultRootWindow(d_), a, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        set_.push_back(a);
        XSync(d_, False);
    }

private:
    Display* d_;
    std::vector<Atom> set_;
};

TEST_F(LiveTest, TheScreenIsTheWorkAreaAndIconsSitAtItsBottomLeft) {
    Display* setup = XOpenDisplay(nullptr);
    ASSERT_NE(setup, nullptr);
    {
        RootProperties desktop(setup);
        desktop.Cardinals("_NET_CURRENT_DESKTOP", {0});
        desktop.Cardinals("_NET_WORKAREA", {0, 30, 1024, 700});
        Start(1, true);
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 700);
        const HWND hwnd = MakeWindow(SW_SHOWMINIMIZED);
        Settle();
        XWindowAttributes icon;
        XGetWindowAttributes(look_, presentation_->HostOf(hwnd), &icon);
        RECT logical;
        GetWindowRect(hwnd, &logical);
        EXPECT_EQ(icon.x, logical.left);
        EXPECT_EQ(icon.y, 30 + logical.top) << "Windows' screen starts where the work area does";
        EXPECT_GT(icon.y + icon.height, 30 + 700 - GetSystemMetrics(SM_CYICONSPACING));
        EXPECT_LE(icon.y + icon.height, 30 + 700);
    }
    XCloseDisplay(setup);
}

TEST_F(LiveTest, AHighDensityDesktopDrawsTwiceAsLarge) {
    Display* setup = XOpenDisplay(nullptr);
    ASSERT_NE(setup, nullptr);
    {
        RootProperties desktop(setup);
        desktop.Text("RESOURCE_MANAGER", "Xft.dpi:\t144\n");
        Start(0, true);
        EXPECT_EQ(presentation_->Mapping().scale, 2);
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 512);
    }
    XCloseDisplay(setup);
}

// Counts of the client's X resources by type, as the server keeps them.
std::map<std::string, int> ResourcesOf(Display* look, XID owned) {
    std::map<std::string, int> counts;
    int types = 0;
    XResType* list = nullptr;
    if (!XResQueryClientResources(look, owned, &types, &list)) return counts;
    for (int i = 0; i < types; ++i) {
        char* name = XGetAtomName(look, list[i].resource_type);
        counts[name] = static_cast<int>(list[i].count);
        XFree(name);
    }
    XFree(list);
    return counts;
}

// Shared memory segments this process made that still exist.
int SharedSegments() {
    std::ifstream table("/proc/sysvipc/shm");
    std::string line;
    std::getline(table, line);
    int count = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        long key, id, perms, size, cpid;
        if (fields >> key >> id >> perms >> size >> cpid && cpid == getpid()) ++count;
    }
    return count;
}

// Answers the message box that is open once it has come up.
void AnswerTheBox(HWND, UINT, UINT id, DWORD) {
    KillTimer(0, id);
    win16::user::AnswerOpenBoxesByDefault();
}

// Leaves the menu that is open with Esc.
void LeaveTheMenu(HWND, UINT, UINT id, DWORD) {
    KillTimer(0, id);
    PostMessage(FindWindow("#32768", nullptr), WM_KEYDOWN, VK_ESCAPE, 1);
}

TEST_F(LiveTest, ALongRunHoldsNothingMore) {
    Start(1, true);
    const HWND clock = MakeWindow(SW_SHOWMINIMIZED, "clock");
    Settle();
    const XID ours = presentation_->HostOf(clock);
    const auto one_round = [&](int i) {
        HDC hdc = GetWindowDC(clock);
        const RECT face{2, 2, 34, 34};
        FillRect(hdc, &face, static_cast<HBRUSH>(GetStockObject(i % 2 ? BLACK_BRUSH : GRAY_BRUSH)));
        ReleaseDC(clock, hdc);
        if (i % 7 == 0) SetWindowText(clock, i % 2 ? "12:05 AM - clock" : "clock");
        if (i % 25 == 0) {
            SetTimer(0, 0, 5, AnswerTheBox);
            MessageBox(clock, "text\nmore", "caption", MB_YESNO | MB_ICONQUESTION);
        }
        if (i % 25 == 10) {
            SetTimer(0, 0, 5, LeaveTheMenu);
            win16::user::TrackPopup(clock, GetSystemMenu(clock, FALSE), POINT{20, 700});
        }
        if (i % 25 == 20) {
            const HWND dialog = MakeWindow(SW_SHOWNORMAL, "dialog");
            Settle();
            DestroyWindow(dialog);
        }
        if (i % 5 == 0) Settle();
    };
    for (int i = 0; i < 50; ++i) one_round(i);  // everything made once
    Settle();
    const std::map<std::string, int> before = ResourcesOf(look_, ours);
    const int segments_before = SharedSegments();
    const win16::gdi::LiveObjectCounts objects_before = win16::gdi::LiveObjects();
    ASSERT_FALSE(before.empty());

    for (int i = 0; i < 1000; ++i) one_round(i);
    Settle();
    EXPECT_EQ(ResourcesOf(look_, ours), before);
    EXPECT_EQ(SharedSegments(), segments_before);
    EXPECT_EQ(win16::gdi::LiveObjects(), objects_before);
    EXPECT_EQ(win16::x11::X11Connection::ErrorCount(), 0);
}

}  // namespace
