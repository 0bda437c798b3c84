// Classes, creation, destruction, text and finding windows.
#include <cstring>

#include "kernel/cp932.h"
#include "user/windows/remote_windows.h"
#include "win16/kernel.h"
#include "user_fixture.h"

namespace user_test {
namespace {

class WindowLifecycleTest : public UserTest {};

std::string Cp932(const char* utf8) { return win16::cp932::FromUtf8(utf8).value(); }

TEST_F(WindowLifecycleTest, CreationSendsItsMessagesWithTheCreateStruct) {
    static CREATESTRUCT seen;
    static int param;
    Log().handlers[WM_CREATE] = [](HWND, WPARAM, LPARAM lParam) -> LRESULT {
        seen = *reinterpret_cast<const CREATESTRUCT*>(lParam);
        return 0;
    };
    const HWND hwnd = CreateWindowEx(WS_EX_TOPMOST, kClass, "Title", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, 0, 0,
                                     win16::kAppInstance, &param);
    ASSERT_NE(hwnd, 0);
    EXPECT_EQ(Log().Only(hwnd, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
    EXPECT_EQ(seen.lpCreateParams, &param);
    EXPECT_EQ(seen.hInstance, win16::kAppInstance);
    EXPECT_EQ((std::vector<int>{seen.x, seen.y, seen.cx, seen.cy}), (std::vector<int>{10, 20, 300, 200}));
    EXPECT_STREQ(seen.lpszName, "Title");
    EXPECT_EQ(seen.dwExStyle, static_cast<DWORD>(WS_EX_TOPMOST));
    // The first WM_MOVE names the client area's corner: inside the frame and
    // below the caption.
    const Received* move = Log().Last(hwnd, WM_MOVE);
    EXPECT_EQ(LOWORD(move->lParam), 10 + GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(HIWORD(move->lParam), 20 + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) - 1);
    EXPECT_FALSE(IsWindowVisible(hwnd)) << "no WS_VISIBLE, not shown";
    EXPECT_EQ(GetWindowWord(hwnd, GWW_HINSTANCE), win16::kAppInstance);
    EXPECT_EQ(GetWindowTask(hwnd), GetCurrentTask());
}

TEST_F(WindowLifecycleTest, CreateReturningMinusOneFails) {
    Log().handlers[WM_CREATE] = [](HWND, WPARAM, LPARAM) -> LRESULT { return -1; };
    EXPECT_EQ(MakeTopLevel(), 0);
    ASSERT_FALSE(Log().received.empty());
    const HWND failed = Log().received.front().hwnd;
    EXPECT_FALSE(IsWindow(failed));
    EXPECT_EQ(Log().Only(failed, {WM_CREATE, WM_DESTROY, WM_NCDESTROY}),
              (std::vector<UINT>{WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    // Nothing of it is left: the class can go.
    EXPECT_TRUE(UnregisterClass(kClass, win16::kAppInstance));
}

TEST_F(WindowLifecycleTest, NoWindowWithoutClassOrParent) {
    EXPECT_EQ(CreateWindow("NoSuchClass", "", 0, 0, 0, 1, 1, 0, 0, win16::kAppInstance, nullptr), 0);
    EXPECT_EQ(CreateWindow(kClass, "", WS_CHILD, 0, 0, 1, 1, 0, 0, win16::kAppInstance, nullptr), 0);
    EXPECT_EQ(CreateWindow(kClass, "", WS_POPUP, 0, 0, 1, 1, 0x7F00, 0, win16::kAppInstance, nullptr), 0);
}

TEST_F(WindowLifecycleTest, DestroyGoesDestroyFirstNonClientLast) {
    const HWND parent = MakeTopLevel();
    const HWND first = MakeChild(parent, 1);
    const HWND second = MakeChild(parent, 2);
    const HWND owned = CreateWindow(kClass, "owned", WS_POPUP, 0, 0, 10, 10, parent, 0, win16::kAppInstance, nullptr);
    Log().received.clear();
    ASSERT_TRUE(DestroyWindow(parent));

    std::vector<std::pair<HWND, UINT>> order;
    for (const Received& r : Log().received) {
        if (r.message == WM_DESTROY || r.message == WM_NCDESTROY) order.emplace_back(r.hwnd, r.message);
    }
    const std::vector<std::pair<HWND, UINT>> expected{
        {owned, WM_DESTROY}, {owned, WM_NCDESTROY},   // owned windows go before their owner
        {parent, WM_DESTROY},                          // the children still exist here
        {second, WM_DESTROY}, {second, WM_NCDESTROY},  // topmost child first
        {first, WM_DESTROY}, {first, WM_NCDESTROY},
        {parent, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    for (HWND hwnd : {parent, first, second, owned}) EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(DestroyWindow(parent));
    EXPECT_FALSE(DestroyWindow(GetDesktopWindow()));
}

TEST_F(WindowLifecycleTest, ChildrenStillExistDuringDestroy) {
    const HWND parent = MakeTopLevel();
    static HWND child;
    static bool child_seen;
    child = MakeChild(parent, 1);
    child_seen = false;
    Log().handlers[WM_DESTROY] = [](HWND hwnd, WPARAM, LPARAM) -> LRESULT {
        if (GetDlgItem(hwnd, 1) == child) child_seen = IsWindow(child);
        return 0;
    };
    DestroyWindow(parent);
    EXPECT_TRUE(child_seen);
}

TEST_F(WindowLifecycleTest, DestroyingItselfWhileDispatchedIsSafe) {
    const HWND hwnd = MakeTopLevel();
    Log().handlers[WM_USER] = [](HWND self, WPARAM, LPARAM) -> LRESULT {
        DestroyWindow(self);
        DestroyWindow(self);  // again, from inside: nothing happens
        return SendMessage(self, WM_USER + 1, 0, 0);
    };
    PostMessage(hwnd, WM_USER, 0, 0);
    PostMessage(hwnd, WM_USER + 2, 0, 0);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(DispatchMessage(&msg), 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(Log().Count(hwnd, WM_DESTROY), 1);
    EXPECT_EQ(Log().Count(hwnd, WM_USER + 1), 0);
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) << "what was posted to it went with it";
}

TEST_F(WindowLifecycleTest, CloseDestroysByDefault) {
    const HWND hwnd = MakeTopLevel();
    SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(Log().Only(hwnd, {WM_CLOSE, WM_DESTROY}), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WindowLifecycleTest, TextIsCodePage932AndCutOnCharacters) {
    const std::string title = Cp932("時計 12:05");  // two double-byte characters
    const HWND hwnd = CreateWindow(kClass, title.c_str(), 0, 0, 0, 10, 10, 0, 0, win16::kAppInstance, nullptr);
    EXPECT_EQ(GetWindowTextLength(hwnd), static_cast<int>(title.size()));
    char buffer[80];
    EXPECT_EQ(GetWindowText(hwnd, buffer, sizeof buffer), static_cast<int>(title.size()));
    EXPECT_EQ(std::string(buffer), title);
    // Four bytes of room: the first character fits, half the second does not.
    EXPECT_EQ(GetWindowText(hwnd, buffer, 4), 2);
    EXPECT_EQ(std::string(buffer), title.substr(0, 2));
    SetWindowText(hwnd, "");
    EXPECT_EQ(GetWindowTextLength(hwnd), 0);
}

TEST_F(WindowLifecycleTest, ClassesByNameWithoutCase) {
    WNDCLASS wc{};
    wc.lpfnWndProc = LoggingProc;
    wc.hInstance = win16::kAppInstance;
    wc.lpszClassName = "testwindow";
    EXPECT_EQ(RegisterClass(&wc), 0) << "the name is taken, whatever its case";
    WNDCLASS info{};
    ASSERT_TRUE(GetClassInfo(win16::kAppInstance, "TESTWINDOW", &info));
    EXPECT_STREQ(info.lpszClassName, kClass);
    EXPECT_EQ(info.lpfnWndProc, &LoggingProc);

    const HWND hwnd = MakeTopLevel("Clock");
    char name[10];
    EXPECT_EQ(GetClassName(hwnd, name, sizeof name), 9);
    EXPECT_STREQ(name, "TestWindo");
    EXPECT_FALSE(UnregisterClass(kClass, win16::kAppInstance)) << "a window of it exists";
    DestroyWindow(hwnd);
    EXPECT_TRUE(UnregisterClass("testWINDOW", win16::kAppInstance));
}

TEST_F(WindowLifecycleTest, FindWindowAndEnumTaskWindows) {
    const HWND a = MakeTopLevel("Alpha");
    const HWND b = MakeTopLevel("Beta");
    MakeChild(a, 1);
    EXPECT_EQ(FindWindow("testwindow", nullptr), b) << "the topmost of the class";
    EXPECT_EQ(FindWindow("TESTWINDOW", "Alpha"), a);
    EXPECT_EQ(FindWindow(kClass, "alpha"), 0) << "titles match exactly";
    EXPECT_EQ(FindWindow(nullptr, "Alpha"), a);
    EXPECT_EQ(FindWindow("child", nullptr), 0);

    static std::vector<HWND> seen;
    seen.clear();
    EXPECT_TRUE(EnumTaskWindows(GetCurrentTask(), [](HWND hwnd, LPARAM) -> BOOL {
        seen.push_back(hwnd);
        return TRUE;
    }, 0));
    EXPECT_EQ(seen, (std::vector<HWND>{b, a})) << "top-level windows only, topmost first";
    seen.clear();
    EXPECT_FALSE(EnumTaskWindows(GetCurrentTask(), [](HWND hwnd, LPARAM) -> BOOL {
        seen.push_back(hwnd);
        return FALSE;
    }, 0));
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(EnumTaskWindows(GetCurrentTask() + 1, [](HWND, LPARAM) -> BOOL {
        ADD_FAILURE() << "another task has no windows here";
        return TRUE;
    }, 0));
}

// Another program's window, as the link between processes would present it.
class FakeRemote final : public win16::user::RemoteWindows {
public:
    HWND handle = win16::user::ReserveHandle();
    std::vector<UINT> posted, sent;
    int shown = -1;

    HWND Find(LPCSTR class_name, LPCSTR) override { return class_name && std::string(class_name) == "Far" ? handle : 0; }
    bool Owns(HWND hwnd) override { return hwnd == handle; }
    BOOL Post(HWND, UINT msg, WPARAM, LPARAM) override { posted.push_back(msg); return TRUE; }
    LRESULT Send(HWND, UINT msg, WPARAM, LPARAM) override { sent.push_back(msg); return 5; }
    BOOL Show(HWND, int command) override { shown = command; return TRUE; }
};

TEST_F(WindowLifecycleTest, WindowsOfOtherProgramsGoThroughTheLink) {
    FakeRemote remote;
    win16::user::SetRemoteWindows(&remote);
    const HWND local = MakeTopLevel("Near");
    EXPECT_NE(local, remote.handle) << "one handle space";
    EXPECT_EQ(FindWindow(kClass, nullptr), local) << "this program's windows first";
    EXPECT_EQ(FindWindow("Far", nullptr), remote.handle);
    EXPECT_TRUE(IsWindow(remote.handle));
    EXPECT_TRUE(PostMessage(remote.handle, WM_USER + 200, 0, 0));
    EXPECT_EQ(SendMessage(remote.handle, WM_COMMAND, 2304, 0), 5);
    EXPECT_TRUE(ShowWindow(remote.handle, SW_SHOWMINIMIZED));
    EXPECT_EQ(remote.posted, std::vector<UINT>{WM_USER + 200});
    EXPECT_EQ(remote.sent, std::vector<UINT>{WM_COMMAND});
    EXPECT_EQ(remote.shown, SW_SHOWMINIMIZED);
    win16::user::SetRemoteWindows(nullptr);
    EXPECT_FALSE(IsWindow(remote.handle));
}

LRESULT OtherProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_USER) return 42;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(WindowLifecycleTest, WindowProcedureThroughLongs) {
    const HWND hwnd = MakeTopLevel();
    const LONG original = GetWindowLong(hwnd, GWL_WNDPROC);
    ASSERT_NE(original, 0);
    const WNDPROC as_proc = reinterpret_cast<WNDPROC>(static_cast<uintptr_t>(static_cast<uint32_t>(original)));
    EXPECT_EQ(CallWindowProc(as_proc, hwnd, WM_USER, 0, 0), 0);
    EXPECT_EQ(Log().Count(hwnd, WM_USER), 1) << "the token calls the logging procedure";

    // Subclassing with another window's procedure, and back.
    WNDCLASS wc{};
    wc.lpfnWndProc = OtherProc;
    wc.hInstance = win16::kAppInstance;
    wc.lpszClassName = "Other";
    RegisterClass(&wc);
    const HWND other = CreateWindow("Other", "", 0, 0, 0, 1, 1, 0, 0, win16::kAppInstance, nullptr);
    EXPECT_EQ(SetWindowLong(hwnd, GWL_WNDPROC, GetWindowLong(other, GWL_WNDPROC)), original);
    EXPECT_EQ(SendMessage(hwnd, WM_USER, 0, 0), 42);
    SetWindowLong(hwnd, GWL_WNDPROC, original);
    EXPECT_EQ(SendMessage(hwnd, WM_USER, 0, 0), 0);
    EXPECT_EQ(SetWindowLong(hwnd, GWL_WNDPROC, 12345), 0) << "not a procedure";
    EXPECT_EQ(SendMessage(hwnd, WM_USER, 0, 0), 0);
}

}  // namespace
}  // namespace user_test
