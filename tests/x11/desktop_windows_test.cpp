// The desktop's window list as the Task List reads it, against a real X
// server (run_under_xvfb.sh starts one) on which the test plays the window
// manager: it names its check window and the client list on the root, and
// takes the root's redirected requests to see the activation asked for.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/x11/desktop_windows.h"
#include "kernel/cp932.h"

namespace {

using win16::x11::X11Connection;

std::string Cp932(const char* utf8) { return win16::cp932::FromUtf8(utf8).value(); }

class DesktopWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager_ = XOpenDisplay(nullptr);
        ASSERT_NE(manager_, nullptr) << "no X display";
        root_ = DefaultRootWindow(manager_);
        program_ = X11Connection::Open(nullptr);
        ASSERT_TRUE(program_);
    }
    void TearDown() override {
        if (manager_ == nullptr) return;
        for (const char* name : {"_NET_SUPPORTING_WM_CHECK", "_NET_CLIENT_LIST"}) XDeleteProperty(manager_, root_, Intern(name));
        XCloseDisplay(manager_);
    }

    ::Atom Intern(const char* name) { return XInternAtom(manager_, name, False); }
    Window MakeWindow() { return XCreateSimpleWindow(manager_, root_, 0, 0, 10, 10, 0, 0, 0); }
    void SetWindows(Window on, const char* property, const std::vector<Window>& windows) {
        std::vector<long> longs(windows.begin(), windows.end());
        XChangeProperty(manager_, on, Intern(property), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(longs.data()), static_cast<int>(longs.size()));
    }
    void SetAtoms(Window on, const char* property, const char* value) {
        const long atom = static_cast<long>(Intern(value));
        XChangeProperty(manager_, on, Intern(property), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&atom), 1);
    }
    void SetText(Window on, const char* property, ::Atom type, const std::string& bytes) {
        XChangeProperty(manager_, on, Intern(property), type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    }
    // A manager that says it runs.
    void StartManager() {
        const Window check = MakeWindow();
        SetWindows(check, "_NET_SUPPORTING_WM_CHECK", {check});
        SetWindows(root_, "_NET_SUPPORTING_WM_CHECK", {check});
    }
    std::optional<std::vector<win16::user::DesktopWindow>> Read() {
        XSync(manager_, False);
        return win16::x11::ListDesktopWindows(*program_);
    }

    Display* manager_ = nullptr;
    Window root_ = None;
    std::unique_ptr<X11Connection> program_;
};

TEST_F(DesktopWindowsTest, ListsTheManagersClientsAsATaskBarWould) {
    StartManager();
    const Window japanese = MakeWindow(), latin = MakeWindow(), both = MakeWindow(), foreign = MakeWindow();
    const Window skipped = MakeWindow(), dock = MakeWindow(), untitled = MakeWindow(), gone = MakeWindow();
    SetText(japanese, "_NET_WM_NAME", Intern("UTF8_STRING"), "メモ帳 - 日本語.txt");
    SetText(latin, "WM_NAME", XA_STRING, "Caf\xe9 800\xd7" "600");  // Latin-1, as old programs name themselves
    SetText(both, "WM_NAME", XA_STRING, "old name");
    SetText(both, "_NET_WM_NAME", Intern("UTF8_STRING"), "new name");
    SetText(foreign, "_NET_WM_NAME", Intern("UTF8_STRING"), "한 글 ✓ ok");
    SetText(skipped, "_NET_WM_NAME", Intern("UTF8_STRING"), "skipped");
    SetAtoms(skipped, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR");
    SetText(dock, "_NET_WM_NAME", Intern("UTF8_STRING"), "panel");
    SetAtoms(dock, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DOCK");
    SetText(gone, "_NET_WM_NAME", Intern("UTF8_STRING"), "gone");
    XDestroyWindow(manager_, gone);
    SetWindows(root_, "_NET_CLIENT_LIST", {latin, japanese, skipped, both, dock, untitled, gone, foreign});

    const auto listed = Read();
    ASSERT_TRUE(listed) << "the manager runs";
    std::vector<Window> ids;
    std::vector<std::string> titles;
    for (const auto& w : *listed) {
        ids.push_back(static_cast<Window>(w.id));
        titles.push_back(w.title);
    }
    EXPECT_EQ(ids, (std::vector<Window>{latin, japanese, both, foreign}));
    EXPECT_EQ(titles, (std::vector<std::string>{Cp932("Caf? 800×600"), Cp932("メモ帳 - 日本語.txt"), "new name",
                                                Cp932("? ? ? ok")}));
    EXPECT_EQ(X11Connection::ErrorCount(), 0) << "the window that went is read quietly";
}

TEST_F(DesktopWindowsTest, NoListWithoutARunningManager) {
    const Window client = MakeWindow();
    SetText(client, "_NET_WM_NAME", Intern("UTF8_STRING"), "client");
    SetWindows(root_, "_NET_CLIENT_LIST", {client});
    EXPECT_FALSE(Read()) << "no check window named";

    // One that has gone leaves its names behind.
    const Window check = MakeWindow();
    SetWindows(check, "_NET_SUPPORTING_WM_CHECK", {check});
    SetWindows(root_, "_NET_SUPPORTING_WM_CHECK", {check});
    ASSERT_TRUE(Read());
    XDestroyWindow(manager_, check);
    EXPECT_FALSE(Read());

    // A manager without a client list keeps none.
    StartManager();
    XDeleteProperty(manager_, root_, Intern("_NET_CLIENT_LIST"));
    EXPECT_FALSE(Read());
}

TEST_F(DesktopWindowsTest, AsksTheManagerToActivateForTheUser) {
    XSelectInput(manager_, root_, SubstructureRedirectMask);
    const Window target = MakeWindow();
    XSync(manager_, False);
    win16::x11::RequestActivation(*program_, target);

    XEvent event{};
    bool seen = false;
    for (int tries = 0; tries < 200 && !seen; ++tries) {
        while (!seen && XPending(manager_) > 0) {
            XNextEvent(manager_, &event);
            seen = event.type == ClientMessage && event.xclient.message_type == Intern("_NET_ACTIVE_WINDOW");
        }
        if (!seen) usleep(10000);
    }
    ASSERT_TRUE(seen) << "no _NET_ACTIVE_WINDOW request reached the root";
    EXPECT_EQ(event.xclient.window, target);
    EXPECT_EQ(event.xclient.format, 32);
    EXPECT_EQ(event.xclient.data.l[0], 2) << "from a pager, for the user";
    EXPECT_NE(event.xclient.data.l[1], 0) << "the server's time, not CurrentTime";
}

}  // namespace
