// The X11 presentation: every visible top-level window of the program
// (icons and icon titles included) is an X window showing the window's
// surface, and what the user does in them comes back as Windows messages.
// When the server goes away, USER is told (ScreenGone) and goes on
// headless; this presentation is called no more.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/x11/host_window.h"
#include "backend/x11/retry_timer.h"
#include "backend/x11/text_input.h"
#include "backend/x11/x11_connection.h"
#include "user/event_loop.h"
#include "user/presentation.h"

namespace win16::x11 {


class X11Presentation final : public user::Presentation, public user::EventSource {
public:
    // nullptr when the display cannot be opened. `scale` 0: from the
    // desktop's DPI.
    static std::unique_ptr<X11Presentation> Open(const char* display_name, int scale);
    ~X11Presentation() override;

    // --- Presentation ----------------------------------------------------
    user::ScreenSize Screen() const override { return screen_; }
    void WindowCreated(HWND hwnd, const user::WindowLook& look) override { Remember(hwnd, look); }
    void WindowDestroyed(HWND hwnd) override;
    void WindowChanged(HWND hwnd, user::WindowChange change, const user::WindowLook& look) override;
    void WindowRaised(HWND hwnd, const user::WindowLook& look) override;
    void WindowPixelsChanged(HWND hwnd, const gdi::Surface& pixels, const RECT& damage) override;
    std::string KeyCharacters(const MSG& key_message) override;
    void HoldPointer(HWND hwnd) override;
    void ReleasePointer() override;
    void PreviewPlace(HWND hwnd, POINT origin) override;
    void PreviewShown(HWND hwnd, bool shown) override;
    bool MoveByHost(HWND hwnd) override;
    bool SizeByHost(HWND hwnd, UINT edge) override;
    void TextCaretMoved(HWND hwnd, std::optional<user::TextCaret> caret) override;
    void Beep(UINT alert) override;
    // The program has no window yet for the keyboard to be in.
    bool KeyboardAtStart() const override { return false; }
    std::optional<std::string> StartupId() override;
    // In desktop_windows.cpp.
    std::unique_ptr<user::DesktopWindowReading> ReadDesktopWindows() override;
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

private:
    struct Typed {
        WPARAM vk;
        LPARAM lparam;
        std::string cp932;
    };

    X11Presentation(std::unique_ptr<X11Connection> x, int scale);

    void Remember(HWND hwnd, const user::WindowLook& look);
    const user::WindowLook* Look(HWND hwnd) const;
    HWND TitleOf(HWND icon) const;
    void ShowHost(HWND hwnd, const user::WindowLook& look);
    HostWindow* Host(HWND hwnd) const;
    void Replace(HWND hwnd);
    void ManagerChanged();
    void FollowManager();
    void KeepIconsInWorkArea();
    void PlaceHost(HWND hwnd, const user::WindowLook& look);
    WindowHints HintsFor(const user::WindowLook& look, WindowRole role) const;
    void FocusHost(HWND hwnd, bool clicked = false);
    bool MayTakeKeyboard();
    void NoteUserInput(unsigned long x_time);
    void TakeLaunchTime();
    void RestoreIconified();
    bool HandToManager(HWND hwnd, long direction);

    bool NextEventWaits();
    void Handle(XEvent& event);
    void HandleButton(XButtonEvent& event);
    void HandleMotion(XMotionEvent& event);
    void HandleKey(XKeyEvent& event);
    void HandleConfigure(XConfigureEvent& event);
    void HandleFocus(XFocusChangeEvent& event);
    bool FocusComesBack();
    void HandleClientMessage(XClientMessageEvent& event);
    std::optional<std::string> TypeableText(const std::string& utf8);
    void RememberTyped(WPARAM vk, LPARAM lparam, const std::string& utf8);
    void FollowCaret(HWND hwnd);
    void HandleConnectionLost();
    void GrabForHolder();

    std::unique_ptr<X11Connection> x_;
    ScreenMapping mapping_;
    user::ScreenSize screen_{};
    TextInput text_;
    std::unordered_map<HWND, user::TextCaret> carets_;  // of the windows whose text field has the keyboard
    // The last look of each top-level window, as USER told it.
    std::unordered_map<HWND, user::WindowLook> looks_;
    std::unordered_map<HWND, std::unique_ptr<HostWindow>> hosts_;
    std::unordered_map<Window, HWND> windows_;
    HWND pointer_holder_ = 0;  // the window that HoldPointer gave every event
    std::chrono::steady_clock::time_point last_input_{};  // the user's last press or key here
    unsigned long last_input_time_ = 0;                   // and its X time
    // Started by another program on the user's behalf: its first window
    // may take the keyboard, however long the start took.
    bool launched_by_user_ = false;
    unsigned launches_ = 0;  // programs started for the user, each named apart
    bool grabbed_ = false;
    std::deque<Typed> typed_;
    std::optional<HWND> focus_when_mapped_;
    Window x_focus_ = None;      // where the server last put the keyboard focus
    bool following_server_ = false;  // a change the window manager made is being told to USER
    RetryTimer manager_retry_{[this] { FollowManager(); }};
    int manager_retries_left_ = 0;
    // Its input is read while the server is there.
    std::optional<user::ScopedEventSource> listening_;
};

}  // namespace win16::x11
