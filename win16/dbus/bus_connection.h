// A connection to a D-Bus message bus (libdbus), watched by USER's message
// loop: while it is open its socket is one more event source, and what
// arrives is handed out from the loop, never from a thread of its own.
//
// Only a bus that runs is used: the session bus is the one the environment
// names (DBUS_SESSION_BUS_ADDRESS) or the per-user socket in
// $XDG_RUNTIME_DIR/bus; none is ever started, and libdbus is loaded only
// once there is a bus to open, so where there is none the program pays
// nothing and sees no error.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "dbus/libdbus.h"
#include "user/event_loop.h"

namespace win16::dbus {

// A message held for as long as this object lives.
class Message {
public:
    Message() = default;
    // Takes over the caller's reference.
    explicit Message(DBusMessage* message) : message_(message) {}
    static Message MethodCall(const char* destination, const char* path, const char* interface, const char* method);

    DBusMessage* Get() const { return message_.get(); }
    explicit operator bool() const { return message_ != nullptr; }

private:
    struct Unref {
        void operator()(DBusMessage* message) const { Lib().dbus_message_unref(message); }
    };
    std::unique_ptr<DBusMessage, Unref> message_;
};

class BusConnection final : public user::EventSource {
public:
    // The session bus, or null where none runs (or it refuses us, or
    // libdbus is not installed).
    static std::unique_ptr<BusConnection> OpenSession();
    // Any bus by its address (an accessibility bus, a test's own bus).
    static std::unique_ptr<BusConnection> OpenAddress(const std::string& address);
    // The session bus's address as the environment gives it; empty for none.
    static std::string SessionAddress();

    ~BusConnection() override;
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    bool Connected() const;
    // For what this class does not wrap (exporting objects).
    DBusConnection* Raw() const { return connection_; }

    // Sends without waiting; `on_reply` runs from the loop with the reply
    // or the error, if one ever comes. False when the message could not be
    // queued (the connection has gone).
    using ReplyHandler = std::function<void(DBusMessage* reply)>;
    bool Send(const Message& message, ReplyHandler on_reply = nullptr);
    // Sends and waits up to `timeout_ms` for the reply (or the error); what
    // else arrives meanwhile stays queued for the loop. Empty on timeout or
    // when the connection has gone.
    Message Call(const Message& message, int timeout_ms);
    // The same for a message the caller keeps (an answer it built, a call):
    // sent as it is, no reply awaited by Send; Call's reply empty on an error.
    bool Send(DBusMessage* message);
    Message Call(DBusMessage* message, int timeout_ms);
    // The name the bus gave this connection.
    std::string UniqueName() const;

    // Signals of `interface` (any member) from `sender` reach `on_signal`,
    // for as long as the connection lives.
    using SignalHandler = std::function<void(DBusMessage* signal)>;
    void WatchSignals(const std::string& sender, const std::string& interface, SignalHandler on_signal);

    // The event source. Every send is flushed at once, so only input is
    // waited for; what a call or a flush read along the way is remembered,
    // so that an idle wake-up asks libdbus nothing.
    int Fd() const override { return fd_; }
    bool HasPending() override { return queued_; }
    void Dispatch(short revents) override;

private:
    explicit BusConnection(DBusConnection* connection);
    static DBusHandlerResult Filter(DBusConnection* connection, DBusMessage* message, void* self);
    DBusHandlerResult Handle(DBusMessage* message);
    void NoteWhatIsQueued();

    struct SignalWatch {
        std::string interface;
        SignalHandler on_signal;
    };

    DBusConnection* connection_;
    int fd_ = -1;
    bool queued_ = false;  // messages read, not yet handed out
    std::unordered_map<uint32_t, ReplyHandler> replies_;  // by the serial of the call
    std::vector<SignalWatch> signals_;
    std::optional<user::ScopedEventSource> watched_;
};

}  // namespace win16::dbus
