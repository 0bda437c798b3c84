/*
 * Opens a private libdbus connection, registers it with the bus and lets the program's event loop
 * drive it. While the watch functions are being set, libdbus hands over its watches, and the
 * readable one is kept with its descriptor. Serve needs that watch to add the connection to the
 * loop. Dispatch then passes the poll result to the watch, runs the queued messages and flushes
 * what their handlers sent.
 */
#include "atspi/bus_connection.h"

#include <poll.h>

#include <cstdlib>

namespace win16::atspi {

std::unique_ptr<BusConnection> BusConnection::Open(const std::string& address) {
    if (!(dbus::LoadLibDbus() != nullptr)) return nullptr;
    BusError error;
    DBusConnection* connection = dbus::Lib().dbus_connection_open_private(address.c_str(), error.Get());
    if (connection == nullptr) return nullptr;
    // Owned from here on, so that a refused registration closes the connection through the
    // destructor.
    std::unique_ptr<BusConnection> bus(new BusConnection(connection));
    if (!dbus::Lib().dbus_bus_register(connection, error.Get())) return nullptr;
    return bus;
}

BusConnection::BusConnection(DBusConnection* connection) : connection_(connection) {
    // A bus that goes away ends our use of it, never the program.
    dbus::Lib().dbus_connection_set_exit_on_disconnect(connection_, FALSE);
    // libdbus calls AddWatch at once for the watches it already has, so read_watch_ and fd_ can be
    // set before the constructor returns.
    dbus::Lib().dbus_connection_set_watch_functions(connection_, AddWatch, RemoveWatch, nullptr, this, nullptr);
}

BusConnection::~BusConnection() {
    if (served_) user::Events().Remove(this);
    dbus::Lib().dbus_connection_set_watch_functions(connection_, nullptr, nullptr, nullptr, nullptr, nullptr);
    // A private connection has to be closed before its last reference goes; unref alone does not
    // do it.
    dbus::Lib().dbus_connection_close(connection_);
    dbus::Lib().dbus_connection_unref(connection_);
}

// Only the reading watch is kept: whatever is sent is flushed at once.
dbus_bool_t BusConnection::AddWatch(DBusWatch* watch, void* data) {
    auto* bus = static_cast<BusConnection*>(data);
    if ((dbus::Lib().dbus_watch_get_flags(watch) & DBUS_WATCH_READABLE) && bus->read_watch_ == nullptr) {
        bus->read_watch_ = watch;
        bus->fd_ = dbus::Lib().dbus_watch_get_unix_fd(watch);
    }
    return TRUE;
}

void BusConnection::RemoveWatch(DBusWatch* watch, void* data) {
    auto* bus = static_cast<BusConnection*>(data);
    if (bus->read_watch_ != watch) return;
    bus->read_watch_ = nullptr;
    if (bus->served_) {
        user::Events().Remove(bus);
        bus->served_ = false;
    }
}

std::string BusConnection::UniqueName() const {
    const char* name = dbus::Lib().dbus_bus_get_unique_name(connection_);
    return name != nullptr ? name : "";
}

std::optional<Message> BusConnection::Call(DBusMessage* call, int timeout_ms) {
    BusError error;
    DBusMessage* reply = dbus::Lib().dbus_connection_send_with_reply_and_block(connection_, call, timeout_ms, error.Get());
    if (reply == nullptr) return std::nullopt;
    return Message(reply);
}

// libdbus holds its own reference to a queued message, so the caller may drop its own straight
// away.
void BusConnection::Send(DBusMessage* message) { dbus::Lib().dbus_connection_send(connection_, message, nullptr); }

void BusConnection::Serve() {
    if (served_ || read_watch_ == nullptr) return;
    served_ = true;
    user::Events().Add(this);
}

// Messages may already sit in libdbus's queue, read while Call was blocking, and then the socket
// alone would not wake the loop.
bool BusConnection::HasPending() { return dbus::Lib().dbus_connection_get_dispatch_status(connection_) == DBUS_DISPATCH_DATA_REMAINS; }

void BusConnection::Dispatch(short revents) {
    if (read_watch_ != nullptr && revents != 0) {
        unsigned flags = 0;
        if (revents & POLLIN) flags |= DBUS_WATCH_READABLE;
        if (revents & POLLHUP) flags |= DBUS_WATCH_HANGUP;
        if (revents & POLLERR) flags |= DBUS_WATCH_ERROR;
        dbus::Lib().dbus_watch_handle(read_watch_, flags);
    }
    while (dbus::Lib().dbus_connection_dispatch(connection_) == DBUS_DISPATCH_DATA_REMAINS) {
    }
    dbus::Lib().dbus_connection_flush(connection_);
}

std::optional<std::string> SessionBusAddress() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address == nullptr || *address == '\0') return std::nullopt;
    return std::string(address);
}

}  // namespace win16::atspi
