// What the window manager running on the display, if any, offers: asked
// afresh each time, since a manager may start or be replaced while the
// program runs.
#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "backend/x11/x11_connection.h"
#include "win16/user.h"

namespace win16::x11 {

struct ManagerOffer {
    bool ewmh = false;         // a manager that names itself (_NET_SUPPORTING_WM_CHECK)
    bool move_request = false;  // it moves a window on _NET_WM_MOVERESIZE
};

ManagerOffer AskManager(X11Connection& x);

// _NET_WM_MOVERESIZE's directions: the edges and corners, and the move.
constexpr long kManagerMove = 8;
// The direction for the edge of SC_SIZE's low bits (1 left ... 8 bottom
// right, as WMSZ_ counts them); none for anything else.
std::optional<long> ManagerEdgeOf(unsigned wmsz);

// Hands a move or a sizing that a button press on `window` started to the
// manager, which follows the pointer until the button comes up.
void StartManagerMove(X11Connection& x, Window window, POINT root, unsigned button, long direction);

// The window is the manager's own (its check window, which openbox gives
// the keyboard when no program has it).
bool IsManagerWindow(X11Connection& x, Window window);

// The manager keeps the window iconified (WM_STATE).
bool ManagerIconified(X11Connection& x, Window window);

// Asks the manager to show a window it has iconified again.
void Deiconify(X11Connection& x, Window window);

}  // namespace win16::x11
