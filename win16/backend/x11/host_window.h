// One X window that shows pixels of a surface: a top-level window of the
// program, an icon or its title, or the system's menu or message box. It
// owns the X window, its GC, its input context and its device image.
#pragma once

#include <X11/Xlib.h>

#include <deque>
#include <memory>

#include "backend/x11/frame_image.h"
#include "backend/x11/window_hints.h"
#include "backend/x11/x11_connection.h"
#include "gdi/surface.h"

namespace win16::x11 {

class HostWindow {
public:
    // Creates the window unmapped, at `hints.position` with `hints.size`.
    HostWindow(X11Connection& x, const WindowHints& hints, const ScreenMapping& mapping);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    Window Id() const { return window_; }
    const WindowHints& Hints() const { return hints_; }

    // Takes the input context made for this window (nullptr: none), in
    // place of the one it had.
    void AdoptInputContext(XIC context) {
        if (context_ != nullptr && context_ != context) XDestroyIC(context_);
        context_ = context;
    }
    XIC InputContext() const { return context_; }

    // Whether the manager may give it the keyboard; a window that takes
    // the focus at all says yes unless held back (it came up by itself).
    void HoldKeyboardBack(bool held);
    bool KeyboardHeldBack() const { return keyboard_held_back_; }

    void Map();
    void Withdraw();
    bool Mapped() const { return mapped_; }
    // What the server says: the window is on the screen (MapNotify) or not.
    void NoteViewable(bool viewable) { viewable_ = viewable; }
    bool Viewable() const { return viewable_; }
    // Asks for the window to be shown once more: a manager may have dropped
    // the first request while it started.
    void MapAgain();

    // Moves and sizes the X window (root coordinates, device pixels).
    void Place(POINT root, SIZE device);
    POINT Position() const { return hints_.position; }
    SIZE Size() const { return hints_.size; }
    // Tells the window where the window manager has put it, without moving it.
    void NotePosition(POINT root) { hints_.position = root; }
    // The request that last moved or sized it: a ConfigureNotify the server
    // sent before processing it tells an old place.
    unsigned long LastPlaceRequest() const { return last_place_request_; }
    // Whether `root` is a place asked for since the last one the manager
    // confirmed: it and the places asked for before it are confirmed.
    bool TakeEchoOf(POINT root);
    void Raise();
    void SetTitle(const std::string& utf8);
    void SetTopmost(bool topmost);

    // Copies `rect` of the surface in (the window shows the whole surface,
    // its frame and caption included) and sends it to the server.
    void Show(const gdi::Surface& surface, const RECT& rect);
    // Sends the device rectangle again (after an Expose).
    void Repaint(const RECT& device);

private:
    X11Connection& x_;
    WindowHints hints_;
    ScreenMapping mapping_;
    Window window_ = None;
    GC gc_ = nullptr;
    XIC context_ = nullptr;
    std::unique_ptr<FrameImage> image_;
    bool mapped_ = false;
    bool viewable_ = false;
    bool keyboard_held_back_ = false;
    unsigned long last_place_request_ = 0;
    std::deque<POINT> places_asked_;
};

// Every X window of the program listens for these.
constexpr long kHostEventMask = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask |
                                PointerMotionMask | KeyPressMask | KeyReleaseMask | FocusChangeMask | PropertyChangeMask;

}  // namespace win16::x11
