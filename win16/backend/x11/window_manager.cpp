#include "backend/x11/window_manager.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace win16::x11 {
namespace {

constexpr long kFromApplication = 1;

std::vector<unsigned long> WindowList(X11Connection& x, Window window, ::Atom property, ::Atom type) {
    ::Atom actual = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    const bool read = x.Quietly([&] {
        XGetWindowProperty(x.Dpy(), window, property, 0, 4096, False, type, &actual, &format, &count, &remaining, &data);
    });
    if (read && data != nullptr && actual == type && format == 32) {
        const unsigned long* longs = reinterpret_cast<const unsigned long*>(data);
        values.assign(longs, longs + count);
    }
    if (data != nullptr) XFree(data);
    return values;
}

// The check window names itself too: a stale property left by a manager
// that has gone names a window that no longer does.
bool ManagerNamesItself(X11Connection& x) {
    const Atoms& a = x.AtomTable();
    const std::vector<unsigned long> check = WindowList(x, x.Root(), a.net_supporting_wm_check, XA_WINDOW);
    if (check.empty()) return false;
    const std::vector<unsigned long> again = WindowList(x, check.front(), a.net_supporting_wm_check, XA_WINDOW);
    return !again.empty() && again.front() == check.front();
}

void SendToRoot(X11Connection& x, Window window, ::Atom message, const long (&data)[5]) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = message;
    event.xclient.format = 32;
    std::copy(std::begin(data), std::end(data), event.xclient.data.l);
    XSendEvent(x.Dpy(), x.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(x.Dpy());
}

}  // namespace

bool IsManagerWindow(X11Connection& x, Window window) {
    const std::vector<unsigned long> check = WindowList(x, x.Root(), x.AtomTable().net_supporting_wm_check, XA_WINDOW);
    return !check.empty() && check.front() == window;
}

ManagerOffer AskManager(X11Connection& x) {
    ManagerOffer offer;
    if (x.Dead() || !ManagerNamesItself(x)) return offer;
    offer.ewmh = true;
    const Atoms& a = x.AtomTable();
    const std::vector<unsigned long> supported = WindowList(x, x.Root(), a.net_supported, XA_ATOM);
    offer.move_request = std::find(supported.begin(), supported.end(), a.net_wm_moveresize) != supported.end();
    return offer;
}

std::optional<long> ManagerEdgeOf(unsigned wmsz) {
    // left, right, top, top left, top right, bottom, bottom left, bottom right
    constexpr long kDirections[] = {7, 3, 1, 0, 2, 5, 6, 4};
    if (wmsz < 1 || wmsz > std::size(kDirections)) return std::nullopt;
    return kDirections[wmsz - 1];
}

void StartManagerMove(X11Connection& x, Window window, POINT root, unsigned button, long direction) {
    if (x.Dead()) return;
    // The manager can only take the pointer once the press's own grab is gone.
    XUngrabPointer(x.Dpy(), CurrentTime);
    SendToRoot(x, window, x.AtomTable().net_wm_moveresize,
               {root.x, root.y, direction, static_cast<long>(button), kFromApplication});
}

bool ManagerIconified(X11Connection& x, Window window) {
    if (x.Dead()) return false;
    const ::Atom wm_state = x.AtomTable().wm_state;
    const std::vector<unsigned long> state = WindowList(x, window, wm_state, wm_state);
    return !state.empty() && state.front() == IconicState;
}

// Mapping an iconic window makes it normal again; a manager that speaks
// EWMH may want to be asked as well.
void Deiconify(X11Connection& x, Window window) {
    if (x.Dead()) return;
    XMapWindow(x.Dpy(), window);
    if (AskManager(x).ewmh) {
        SendToRoot(x, window, x.AtomTable().net_active_window, {kFromApplication, CurrentTime, 0, 0, 0});
    }
    XFlush(x.Dpy());
}

}  // namespace win16::x11
