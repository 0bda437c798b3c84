// The connection to the X server: the display, the atoms the backend
// speaks, what the server offers (MIT-SHM, the work area, the desktop's
// DPI), and the error accounting. An X error is counted, never fatal; the
// loss of the server marks the connection dead instead of ending the
// process inside Xlib.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "win16/gdi.h"

namespace win16::x11 {

struct Atoms {
    Atom wm_protocols, wm_delete_window, wm_take_focus, wm_client_machine;
    Atom utf8_string, compound_text, net_wm_name, net_wm_icon_name, net_wm_pid, net_wm_desktop;
    Atom net_wm_window_type, type_normal, type_dialog, type_utility;
    Atom net_wm_state, state_skip_taskbar, state_skip_pager, state_sticky, state_modal, state_above;
    Atom motif_wm_hints, net_workarea, net_wm_strut, net_wm_strut_partial, net_active_window, net_current_desktop, net_wm_user_time;
    Atom net_supported, net_supporting_wm_check, net_wm_moveresize, wm_state;
};

// How the Windows screen maps onto the X screen: Windows' (0, 0) is the
// work area's top left corner, and every pixel is `scale` pixels wide.
struct ScreenMapping {
    POINT origin{};
    int scale = 1;

    int ToDevice(int logical) const { return logical * scale; }
    POINT ToRoot(POINT logical) const { return POINT{origin.x + logical.x * scale, origin.y + logical.y * scale}; }
    POINT FromRoot(int x, int y) const { return POINT{FloorDiv(x - origin.x), FloorDiv(y - origin.y)}; }

private:
    int FloorDiv(int v) const { return v >= 0 ? v / scale : -((-v + scale - 1) / scale); }
};

class X11Connection {
public:
    // nullptr when the display cannot be opened.
    static std::unique_ptr<X11Connection> Open(const char* display_name);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    Display* Dpy() const { return display_; }
    int ScreenNumber() const { return screen_; }
    Window Root() const { return root_; }
    Visual* ScreenVisual() const { return visual_; }
    int Depth() const { return depth_; }
    const Atoms& AtomTable() const { return atoms_; }

    // The server has gone: no Xlib call may be made any more.
    bool Dead() const { return dead_; }
    bool HasShm() const { return has_shm_; }
    // The area not taken by panels, root coordinates: _NET_WORKAREA where
    // the window manager keeps it, else the screen less the docks' struts.
    RECT WorkArea();
    // Xft.dpi from the resource database; 0 when unset.
    int DesktopDpi() const;
    std::string HostName() const { return host_name_; }

    // Runs `probe` with errors ignored rather than counted; true when it
    // caused none (the server processed it before returning).
    template <typename Probe>
    bool Quietly(Probe probe) {
        ++quiet_;
        const long before = quiet_errors_;
        probe();
        XSync(display_, False);
        --quiet_;
        return quiet_errors_ == before;
    }

    // X errors seen by this process since it started, for tests and for
    // the long-run checks.
    static long ErrorCount() { return errors_; }

private:
    X11Connection() = default;
    void InternAtoms();
    void ProbeShm();
    std::optional<std::array<long, 4>> StrutOf(Window window) const;
    RECT LessStruts(RECT screen);
    static int OnError(Display* display, XErrorEvent* error);
    static int OnIoError(Display* display);
    static void OnIoErrorExit(Display* display, void* self);

    Display* display_ = nullptr;
    int screen_ = 0;
    Window root_ = 0;
    Visual* visual_ = nullptr;
    int depth_ = 0;
    Atoms atoms_{};
    bool dead_ = false;
    bool has_shm_ = false;
    std::string host_name_;
    static inline int quiet_ = 0;
    static inline long errors_ = 0;
    static inline long quiet_errors_ = 0;
};

}  // namespace win16::x11
