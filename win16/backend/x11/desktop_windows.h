// The desktop's top-level windows as an EWMH window manager keeps them
// (_NET_CLIENT_LIST), and the request that brings one of them forward
// (_NET_ACTIVE_WINDOW), for the Task List.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "backend/x11/x11_connection.h"
#include "user/presentation.h"

namespace win16::x11 {

// The managed windows a task bar would show, read in steps.
std::unique_ptr<user::DesktopWindowReading> ReadDesktopWindows(X11Connection& x);

// The managed windows a task bar would show, with their titles in code
// page 932; none when no running manager keeps a list (a bare server, or a
// manager without EWMH).
std::optional<std::vector<user::DesktopWindow>> ListDesktopWindows(X11Connection& x);

// Asks the manager to activate `target` on the user's behalf, stamped with
// the server's current time.
void RequestActivation(X11Connection& x, Window target);

}  // namespace win16::x11
