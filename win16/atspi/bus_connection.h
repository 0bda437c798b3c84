// A private connection to a D-Bus bus, served by the program's own event
// loop: its socket is one more event source, read and dispatched when it
// has input, and everything sent goes out before the loop waits again. No
// thread and no timer of libdbus's run; calls that need an answer block for
// it, which only start-up does.
#pragma once

#include "dbus/libdbus.h"

#include <memory>
#include <optional>
#include <string>

#include "user/event_loop.h"

namespace win16::atspi {

struct MessageDeleter {
    void operator()(DBusMessage* message) const { dbus::Lib().dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, MessageDeleter>;

// The error of a failed call, freed with it.
class BusError {
public:
    BusError() { dbus::Lib().dbus_error_init(&error_); }
    ~BusError() { dbus::Lib().dbus_error_free(&error_); }
    BusError(const BusError&) = delete;
    BusError& operator=(const BusError&) = delete;

    DBusError* Get() { return &error_; }
    bool IsSet() const { return dbus::Lib().dbus_error_is_set(&error_) != FALSE; }
    std::string Text() const { return IsSet() ? std::string(error_.message) : std::string(); }

private:
    DBusError error_;
};

class BusConnection final : public user::EventSource {
public:
    // Connects and says hello to the bus at `address`; none when there is
    // no such bus or it refuses us.
    static std::unique_ptr<BusConnection> Open(const std::string& address);
    ~BusConnection() override;
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    DBusConnection* Get() const { return connection_; }
    std::string UniqueName() const;
    bool Connected() const { return dbus::Lib().dbus_connection_get_is_connected(connection_) != FALSE; }

    // Sends and waits for the answer; none on an error or a timeout.
    std::optional<Message> Call(DBusMessage* call, int timeout_ms = 3000);
    void Send(DBusMessage* message);

    // Served by the event loop from now on.
    void Serve();

    int Fd() const override { return fd_; }
    bool HasPending() override;
    void Dispatch(short revents) override;

private:
    explicit BusConnection(DBusConnection* connection);
    static dbus_bool_t AddWatch(DBusWatch* watch, void* data);
    static void RemoveWatch(DBusWatch* watch, void* data);

    DBusConnection* connection_;
    DBusWatch* read_watch_ = nullptr;
    int fd_ = -1;
    bool served_ = false;
};

// The session bus's address, as the desktop session hands it down; none
// outside a session (nothing is started to make one).
std::optional<std::string> SessionBusAddress();

}  // namespace win16::atspi
