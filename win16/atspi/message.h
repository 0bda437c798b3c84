// What the bridge builds and answers with: messages it owns while it fills
// them, sent on the desktop bus connection (dbus/bus_connection.h).
#pragma once

#include <memory>

#include "dbus/bus_connection.h"

namespace win16::atspi {

using dbus::BusConnection;

struct MessageDeleter {
    void operator()(DBusMessage* message) const { dbus::Lib().dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, MessageDeleter>;

// How long a call at start-up waits for its answer.
constexpr int kCallTimeoutMs = 3000;

}  // namespace win16::atspi
