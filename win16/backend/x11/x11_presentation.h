// The X11 presentation: every visible top-level window of the program
// (icons and icon titles included) is an X window showing the window's
// surface, and what the user does in them comes back as Windows messages.
// The system menu and message boxes are X windows of the backend's own.
// When the server goes away, the program's top-level windows are sent
// WM_CLOSE, the loop is told to end, and the rest runs headless.
#pragma once

#include <X11/Xlib.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/x11/host_window.h"
#include "backend/x11/mouse_router.h"
#include "backend/x11/text_input.h"
#include "backend/x11/x11_connection.h"
#include "user/event_loop.h"
#include "user/presentation.h"

namespace win16::headless {
class HeadlessPresentation;
}

namespace win16::x11 {

class X11MenuSession;
class X11MessageBoxSession;
class MoveTracker;

// Where the backend's own windows get their events.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void OnEvent(XEvent& event) = 0;
};

class X11Presentation final : public user::Presentation, public user::EventSource {
public:
    // nullptr when the display cannot be opened. `scale` 0: from the
    // desktop's DPI.
    static std::unique_ptr<X11Presentation> Open(const char* display_name, int scale);
    ~X11Presentation() override;

    // --- Presentation ----------------------------------------------------
    user::ScreenSize Screen() const override { return screen_; }
    user::ScreenSize IconTitleSize(std::string_view text) const override;
    void WindowCreated(HWND) override {}
    void WindowDestroyed(HWND hwnd) override;
    void WindowChanged(HWND hwnd, user::WindowChange change) override;
    void WindowRaised(HWND hwnd) override;
    void WindowPixelsChanged(HWND hwnd) override;
    std::string KeyCharacters(const MSG& key_message) override;
    std::unique_ptr<user::MessageBoxSession> OpenMessageBox(const user::MessageBoxRequest& request) override;
    std::unique_ptr<user::MenuSession> OpenSystemMenu(HWND hwnd, HMENU menu, POINT screen_point) override;
    void TrackMoveOrSize(HWND hwnd, UINT command, POINT screen_point) override;
    void Beep(UINT alert) override;
    // In desktop_windows.cpp.
    std::optional<std::vector<user::DesktopWindow>> DesktopWindows() override;
    void ActivateDesktopWindow(uint64_t id) override;

    // --- EventSource -----------------------------------------------------
    int Fd() const override;
    bool HasPending() override;
    void Dispatch(short revents) override;

    // --- For the backend's own windows and for tests ---------------------
    X11Connection& Connection() { return *x_; }
    const ScreenMapping& Mapping() const { return mapping_; }
    TextInput& Text() { return text_; }
    // The X window that shows `hwnd`; None when it has none.
    Window HostOf(HWND hwnd) const;
    HostWindow* HostWindowOf(HWND hwnd) const { return Host(hwnd); }
    // Takes a visible window's X window off the screen for a while (an
    // icon's title during a drag), or puts it back.
    void SetHostShown(HWND hwnd, bool shown);
    void AddSink(Window window, EventSink* sink) { sinks_[window] = sink; }
    void RemoveSink(Window window) { sinks_.erase(window); }
    // The open menu gets every pointer and key event first.
    void SetMenu(X11MenuSession* menu) { menu_ = menu; }
    X11MenuSession* OpenMenu() const { return menu_; }
    void SetTracker(MoveTracker* tracker) { tracker_ = tracker; }
    // Routes an event as if no menu were open (the press that closed it).
    void RouteToWindows(XEvent& event);
    // The open message boxes: a click on a window they disabled brings the
    // innermost forward, and the end of the connection answers them.
    void NoteBoxOpened(X11MessageBoxSession* box);
    void NoteBoxClosed(X11MessageBoxSession* box);
    bool Lost() const { return lost_; }
    // What serves once the server has gone, and types the keys of key
    // messages that did not come from the keyboard.
    headless::HeadlessPresentation& Fallback();

private:
    struct Typed {
        WPARAM vk;
        LPARAM lparam;
        std::string cp932;
    };

    X11Presentation(std::unique_ptr<X11Connection> x, int scale);

    void ShowHost(HWND hwnd);
    HostWindow* Host(HWND hwnd) const;
    void Replace(HWND hwnd);
    void PlaceHost(HWND hwnd);
    void LoadWholeSurface(HWND hwnd, HostWindow& host);
    WindowHints HintsFor(HWND hwnd, WindowRole role) const;
    void FocusHost(HWND hwnd);

    bool ButtonMessageWaiting() const;
    bool NextEventWaits();
    void Handle(XEvent& event);
    void HandleButton(XButtonEvent& event);
    void HandleMotion(XMotionEvent& event);
    void HandleKey(XKeyEvent& event);
    void HandleConfigure(XConfigureEvent& event);
    void HandleFocus(XFocusChangeEvent& event);
    void HandleClientMessage(XClientMessageEvent& event);
    std::optional<std::string> TypeableText(const std::string& utf8);
    void RememberTyped(WPARAM vk, LPARAM lparam, const std::string& utf8);
    void PostCharacters(HWND target, const std::string& utf8);
    void RaiseModalOf(HWND disabled);
    void HandleConnectionLost();

    std::unique_ptr<X11Connection> x_;
    ScreenMapping mapping_;
    user::ScreenSize screen_{};
    TextInput text_;
    MouseRouter router_;
    std::unordered_map<HWND, std::unique_ptr<HostWindow>> hosts_;
    std::unordered_map<Window, HWND> windows_;
    std::unordered_map<Window, EventSink*> sinks_;
    X11MenuSession* menu_ = nullptr;
    MoveTracker* tracker_ = nullptr;
    std::vector<X11MessageBoxSession*> boxes_;
    std::deque<Typed> typed_;
    std::optional<HWND> focus_when_mapped_;
    Window x_focus_ = None;      // where the server last put the keyboard focus
    bool following_server_ = false;  // a change the window manager made is being told to USER
    bool routed_press_ = false;      // the event being handled was a press that reached the windows
    bool lost_ = false;
    std::unique_ptr<headless::HeadlessPresentation> fallback_;
};

}  // namespace win16::x11
