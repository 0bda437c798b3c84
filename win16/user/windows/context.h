// The state of USER for the running program, and its start and end.
#pragma once

#include <memory>

#include "user/windows/desktop_notes.h"
#include "user/windows/handles.h"
#include "user/input.h"
#include "user/menus/menu.h"
#include "user/windows/message_queue.h"
#include "user/windows/mouse_router.h"
#include "user/presentation.h"
#include "user/windows/timers.h"
#include "user/windows/user_system.h"
#include "user/windows/window.h"
#include "user/windows/window_class.h"

namespace win16::user {

struct ActivationState {
    HWND active = 0;
    HWND focus = 0;
    // The host's keyboard is with this program (another program may have
    // it while a window here is active): only then is a caption drawn active.
    bool keyboard = true;
};

struct UserContext {
    explicit UserContext(std::unique_ptr<Presentation> backend);

    HandleAllocator handles;
    ClassTable classes;
    WindowTable windows{handles};
    MenuTable menus{handles};
    MessageQueue queue;
    TimerTable timers;
    InputState input;
    MouseRouter mouse;
    ActivationState activation;
    HWND desktop = 0;
    int cascade = 0;  // where the next CW_USEDEFAULT window goes
    std::unique_ptr<Presentation> presentation;
    // The backend whose screen went (ScreenGone): it may still be on the
    // stack that reported it.
    std::unique_ptr<Presentation> gone_presentation;
    DesktopNotes notes;
};

// The running state (started headless when nobody started it).
UserContext& Ctx();

inline Presentation& Screen() { return *Ctx().presentation; }
inline Window* FindWindowObject(HWND hwnd) { return hwnd == 0 ? nullptr : Ctx().windows.Find(hwnd); }
// A window of this program (IsWindow also knows other programs' windows).
inline bool IsLocalWindow(HWND hwnd) { return FindWindowObject(hwnd) != nullptr; }

}  // namespace win16::user
