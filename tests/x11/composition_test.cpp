// Typing Japanese through an input method (run_with_input_method.sh starts
// uim's, with Anthy, on an Xvfb of its own): the method is not opened
// before the window has been drawn and the loop is idle;
// what is being composed then shows over the field's caret, where the
// method draws it, and after a commit (which reaches the field) over the
// caret's new place.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "backend/x11/x11_presentation.h"
#include "kernel/cp932.h"
#include "kernel/module.h"
#include "user/windows/user_system.h"

namespace {

using win16::x11::X11Presentation;

constexpr RECT kField{30, 40, 230, 64};

// Where a window of the input method's has drawn anything, as a rectangle
// in `host`'s coordinates; empty when nothing.
struct Ink {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};

// The user at the keyboard, on a connection of the test's own.
class Typist {
public:
    Typist() : dpy_(XOpenDisplay(nullptr)) {}
    ~Typist() {
        if (dpy_ != nullptr) XCloseDisplay(dpy_);
    }
    Typist(const Typist&) = delete;
    Typist& operator=(const Typist&) = delete;

    void Focus(Window window) {
        XSetInputFocus(dpy_, window, RevertToParent, CurrentTime);
        XSync(dpy_, False);
    }
    void Press(Window window, KeySym symbol, unsigned state = 0) {
        for (int type : {KeyPress, KeyRelease}) {
            XEvent e{};
            e.xkey.type = type;
            e.xkey.window = window;
            e.xkey.root = DefaultRootWindow(dpy_);
            e.xkey.same_screen = True;
            e.xkey.state = state;
            e.xkey.keycode = XKeysymToKeycode(dpy_, symbol);
            XSendEvent(dpy_, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
        }
        XSync(dpy_, False);
    }

    // What windows of other clients than `host`'s show, over it or anywhere.
    Ink InkOfOthers(Window host) {
        Ink ink;
        Collect(DefaultRootWindow(dpy_), host, ink);
        return ink;
    }

private:
    static bool SameClient(Window a, Window b) { return (a & ~0x1FFFFFul) == (b & ~0x1FFFFFul); }

    void Collect(Window parent, Window host, Ink& ink) {
        Window root = None, up = None, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(dpy_, parent, &root, &up, &children, &count)) return;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(dpy_, children[i], &a) && a.map_state == IsViewable &&
                !SameClient(children[i], host) && a.override_redirect) {
                AddInk(children[i], a, host, ink);
            }
            Collect(children[i], host, ink);
        }
        if (children != nullptr) XFree(children);
    }
    // The pixels that differ from the window's bottom right corner.
    void AddInk(Window window, const XWindowAttributes& a, Window host, Ink& ink) {
        XImage* image = XGetImage(dpy_, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        if (image == nullptr) return;
        int dx = 0, dy = 0;
        Window child = None;
        XTranslateCoordinates(dpy_, window, host, 0, 0, &dx, &dy, &child);
        const unsigned long ground = XGetPixel(image, a.width - 1, a.height - 1);
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) {
                if (XGetPixel(image, x, y) == ground) continue;
                ink.left = std::min(ink.left, x + dx);
                ink.top = std::min(ink.top, y + dy);
                ink.right = std::max(ink.right, x + dx + 1);
                ink.bottom = std::max(ink.bottom, y + dy + 1);
            }
        }
        XDestroyImage(image);
    }

    Display* dpy_;
};

class CompositionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::unique_ptr<X11Presentation> presentation = X11Presentation::Open(nullptr, 1);
        ASSERT_TRUE(presentation) << "no X display";
        presentation_ = presentation.get();
        win16::user::StartUser(win16::user::UserConfig{std::move(presentation)});
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = win16::kAppInstance;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "Composing";
        RegisterClass(&wc);
        window_ = CreateWindow("Composing", "composing", WS_OVERLAPPEDWINDOW, 50, 60, 300, 150, 0, 0,
                               win16::kAppInstance, nullptr);
        field_ = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, kField.left, kField.top,
                              kField.right - kField.left, kField.bottom - kField.top, window_, 0, win16::kAppInstance,
                              nullptr);
    }
    void TearDown() override {
        if (presentation_ != nullptr) win16::user::StopUser();
    }

    // One round of the server, the input method and the program catching
    // up with each other.
    void Round() {
        XSync(presentation_->Connection().Dpy(), False);
        usleep(5000);
        win16::user::Events().DispatchReady();
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    void Settle() {
        for (int round = 0; round < 10; ++round) Round();
    }
    // Rounds until `done`, for up to a few seconds on a slow machine.
    bool SettleUntil(const std::function<bool()>& done) {
        for (int round = 0; round < 600; ++round) {
            Round();
            if (done()) return true;
        }
        return false;
    }
    Ink InkOver() { return typist_.InkOfOthers(presentation_->HostOf(window_)); }
    void Type(KeySym symbol, unsigned state = 0) {
        typist_.Press(presentation_->HostOf(window_), symbol, state);
        Settle();
    }
    // The field's client area in the window's pixels.
    RECT FieldInWindow() const {
        POINT origin{0, 0};
        ClientToScreen(field_, &origin);
        RECT frame{};
        GetWindowRect(window_, &frame);
        RECT client{};
        GetClientRect(field_, &client);
        const int left = origin.x - frame.left, top = origin.y - frame.top;
        return RECT{left, top, left + client.right, top + client.bottom};
    }
    std::string FieldText() const {
        char text[64] = {};
        GetWindowText(field_, text, sizeof text);
        return text;
    }

    X11Presentation* presentation_ = nullptr;
    HWND window_ = 0;
    HWND field_ = 0;
    Typist typist_;
};

TEST_F(CompositionTest, WhatIsComposedShowsOverTheCaret) {
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
    SetFocus(field_);
    EXPECT_FALSE(presentation_->Text().Tried()) << "opened before the loop was idle";
    ASSERT_TRUE(SettleUntil([&] { return presentation_->Text().Tried(); }));
    typist_.Focus(presentation_->HostOf(window_));
    Settle();

    const RECT field = FieldInWindow();
    Type(XK_space, ShiftMask);  // Anthy on
    Type(XK_a);
    Type(XK_i);
    Ink first;
    ASSERT_TRUE(SettleUntil([&] { return !(first = InkOver()).Empty(); })) << "nothing composed shows";
    EXPECT_GE(first.left, field.left);
    EXPECT_LE(first.left, field.left + 6) << "not at the caret";
    EXPECT_LT(first.top, field.bottom);
    EXPECT_GT(first.bottom, field.top) << "not on the field's line";

    Type(XK_Return);
    const std::string committed = win16::cp932::FromUtf8("あい").value();
    EXPECT_TRUE(SettleUntil([&] { return FieldText() == committed; })) << "the commit did not reach the field";
    Type(XK_u);
    Ink second;
    ASSERT_TRUE(SettleUntil([&] { return !(second = InkOver()).Empty() && second.left != first.left; }))
        << "not moved with the caret";
    EXPECT_GE(second.left, first.left + 20) << "not moved with the caret";
    EXPECT_LT(second.top, field.bottom);
    EXPECT_GT(second.bottom, field.top);
}

}  // namespace
