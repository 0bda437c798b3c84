// The work area the program finds on a real X server (run_under_xvfb.sh
// starts one): the manager's _NET_WORKAREA where it keeps one, else the
// screen less what the docks reserve, top-level or inside a manager's frame.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>
#include <vector>

#include "backend/x11/x11_connection.h"

namespace {

using win16::x11::X11Connection;

class WorkAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop_ = XOpenDisplay(nullptr);
        ASSERT_NE(desktop_, nullptr) << "no X display";
        root_ = DefaultRootWindow(desktop_);
        width_ = DisplayWidth(desktop_, DefaultScreen(desktop_));
        height_ = DisplayHeight(desktop_, DefaultScreen(desktop_));
        program_ = X11Connection::Open(nullptr);
        ASSERT_TRUE(program_);
    }
    void TearDown() override {
        if (desktop_ == nullptr) return;
        XDeleteProperty(desktop_, root_, XInternAtom(desktop_, "_NET_WORKAREA", False));
        XCloseDisplay(desktop_);  // and its windows with it
    }

    void SetCardinals(Window on, const char* property, const std::vector<long>& values) {
        XChangeProperty(desktop_, on, XInternAtom(desktop_, property, False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
    }
    Window MakeWindow(Window parent) {
        const Window w = XCreateSimpleWindow(desktop_, parent, 0, 0, 10, 10, 0, 0, 0);
        XMapWindow(desktop_, w);
        return w;
    }
    std::vector<int> Found() {
        XSync(desktop_, False);
        const RECT r = program_->WorkArea();
        return {r.left, r.top, r.right, r.bottom};
    }

    Display* desktop_ = nullptr;
    Window root_ = None;
    int width_ = 0, height_ = 0;
    std::unique_ptr<X11Connection> program_;
};

TEST_F(WorkAreaTest, WithoutAManagerOrDockItIsTheScreen) {
    MakeWindow(root_);
    EXPECT_EQ(Found(), (std::vector<int>{0, 0, width_, height_}));
}

// i3 keeps no work area: its bar at the bottom reserves its height, and a
// dock inside a frame (a reparenting manager's) counts as well, as does the
// older four-value strut.
TEST_F(WorkAreaTest, TheDocksStrutsAreLeftOutWhereNoManagerKeepsOne) {
    const Window bar = MakeWindow(root_);
    SetCardinals(bar, "_NET_WM_STRUT_PARTIAL", {0, 0, 0, 22, 0, 0, 0, 0, 0, 0, 0, static_cast<long>(width_) - 1});
    EXPECT_EQ(Found(), (std::vector<int>{0, 0, width_, height_ - 22}));
    const Window panel = MakeWindow(MakeWindow(root_));
    SetCardinals(panel, "_NET_WM_STRUT", {40, 0, 0, 0});
    EXPECT_EQ(Found(), (std::vector<int>{40, 0, width_, height_ - 22}));
}

TEST_F(WorkAreaTest, TheManagersWorkAreaWins) {
    const Window bar = MakeWindow(root_);
    SetCardinals(bar, "_NET_WM_STRUT_PARTIAL", {0, 0, 0, 22, 0, 0, 0, 0, 0, 0, 0, 0});
    SetCardinals(root_, "_NET_WORKAREA", {0, 30, static_cast<long>(width_), static_cast<long>(height_) - 30});
    EXPECT_EQ(Found(), (std::vector<int>{0, 30, width_, height_}));
}

}  // namespace
