// The Task List on a crowded desktop, against a real X server
// (run_under_xvfb.sh starts one) on which the test plays the window
// manager: while thousands of windows' titles are read, the program's
// timer keeps being served, and the list that then shows has them all.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/x11/x11_presentation.h"
#include "kernel/cp932.h"
#include "kernel/module.h"
#include "user/windows/user_system.h"

namespace {

using win16::x11::X11Presentation;

constexpr int kWindows = 4000;
constexpr WORD kListId = 100;

// What the owner's timer saw: ticks before the Task List came up, and the
// titles its list then held.
struct Seen {
    int ticks_while_reading = 0;
    LRESULT listed = -1;
};
Seen seen;

HWND TaskListDialog() {
    static const std::string caption = win16::cp932::FromUtf8("タスク リスト").value();
    return FindWindow(nullptr, caption.c_str());
}

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_TIMER) return DefWindowProc(hwnd, msg, wParam, lParam);
    const HWND dialog = TaskListDialog();
    if (dialog == 0) {
        ++seen.ticks_while_reading;
    } else {
        seen.listed = SendMessage(GetDlgItem(dialog, kListId), LB_GETCOUNT, 0, 0);
        KillTimer(hwnd, 1);
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    }
    return 0;
}

class TaskListReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager_ = XOpenDisplay(nullptr);
        ASSERT_NE(manager_, nullptr) << "no X display";
        PlayManager();
        std::unique_ptr<X11Presentation> presentation = X11Presentation::Open(nullptr, 1);
        ASSERT_TRUE(presentation);
        win16::user::StartUser(win16::user::UserConfig{std::move(presentation)});
        started_ = true;
    }
    void TearDown() override {
        if (started_) win16::user::StopUser();
        if (manager_ != nullptr) XCloseDisplay(manager_);
    }

    ::Atom Intern(const char* name) { return XInternAtom(manager_, name, False); }
    void SetWindows(Window on, const char* property, const std::vector<long>& windows) {
        XChangeProperty(manager_, on, Intern(property), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(windows.data()), static_cast<int>(windows.size()));
    }
    // A running manager whose client list holds kWindows titled windows.
    void PlayManager() {
        const Window root = DefaultRootWindow(manager_);
        const long check = static_cast<long>(XCreateSimpleWindow(manager_, root, 0, 0, 1, 1, 0, 0, 0));
        SetWindows(check, "_NET_SUPPORTING_WM_CHECK", {check});
        SetWindows(root, "_NET_SUPPORTING_WM_CHECK", {check});
        std::vector<long> clients;
        for (int i = 0; i < kWindows; ++i) {
            const Window window = XCreateSimpleWindow(manager_, root, 0, 0, 10, 10, 0, 0, 0);
            const std::string title = "window " + std::to_string(i);
            XChangeProperty(manager_, window, Intern("_NET_WM_NAME"), Intern("UTF8_STRING"), 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
            clients.push_back(static_cast<long>(window));
        }
        SetWindows(root, "_NET_CLIENT_LIST", clients);
        XSync(manager_, False);
    }

    Display* manager_ = nullptr;
    bool started_ = false;
};

TEST_F(TaskListReadTest, TheTimerRunsWhileACrowdedDesktopIsRead) {
    WNDCLASS wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = win16::kAppInstance;
    wc.lpszClassName = "TaskListOwner";
    RegisterClass(&wc);
    const HWND owner = CreateWindow("TaskListOwner", "Owner", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, 0, 0,
                                    win16::kAppInstance, nullptr);
    SetTimer(owner, 1, 1, nullptr);
    SendMessage(owner, WM_SYSCOMMAND, SC_TASKLIST, 0);
    EXPECT_GT(seen.ticks_while_reading, 0);
    EXPECT_EQ(seen.listed, kWindows);
}

}  // namespace
