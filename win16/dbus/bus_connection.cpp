#include "dbus/bus_connection.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace win16::dbus {

namespace {

// libdbus reports into one of these; it must be freed once set.
class Error {
public:
    Error() { Lib().dbus_error_init(&error_); }
    ~Error() { Lib().dbus_error_free(&error_); }
    Error(const Error&) = delete;
    Error& operator=(const Error&) = delete;
    DBusError* Get() { return &error_; }

private:
    DBusError error_;
};

bool IsSocket(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// An address that would start a bus of its own is no running bus.
bool StartsABus(const char* address) { return std::strncmp(address, "autolaunch:", 11) == 0; }

// A value in a bus address: bytes beyond the few it may hold as they are
// go as %XX.
std::string EscapeAddressValue(const std::string& value) {
    static const char kHex[] = "0123456789abcdef";
    std::string escaped;
    for (unsigned char c : value) {
        if (std::isalnum(c) || (c != 0 && std::strchr("-_/.\\*", c) != nullptr)) {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 15];
        }
    }
    return escaped;
}

}  // namespace

Message Message::MethodCall(const char* destination, const char* path, const char* interface, const char* method) {
    return Message(Lib().dbus_message_new_method_call(destination, path, interface, method));
}

std::string BusConnection::SessionAddress() {
    const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (named != nullptr && *named != '\0') return StartsABus(named) ? std::string() : std::string(named);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return {};
    const std::string socket = std::string(runtime) + "/bus";
    if (!IsSocket(socket)) return {};
    return "unix:path=" + EscapeAddressValue(socket);
}

std::unique_ptr<BusConnection> BusConnection::OpenSession() {
    const std::string address = SessionAddress();
    if (address.empty()) return nullptr;
    return OpenAddress(address);
}

std::unique_ptr<BusConnection> BusConnection::OpenAddress(const std::string& address) {
    if (LoadLibDbus() == nullptr) return nullptr;
    Error error;
    DBusConnection* connection = Lib().dbus_connection_open_private(address.c_str(), error.Get());
    if (connection == nullptr) return nullptr;
    // A bus that goes away ends the connection, never the program.
    Lib().dbus_connection_set_exit_on_disconnect(connection, FALSE);
    if (!Lib().dbus_bus_register(connection, error.Get())) {
        Lib().dbus_connection_close(connection);
        Lib().dbus_connection_unref(connection);
        return nullptr;
    }
    return std::unique_ptr<BusConnection>(new BusConnection(connection));
}

BusConnection::BusConnection(DBusConnection* connection) : connection_(connection) {
    Lib().dbus_connection_get_unix_fd(connection_, &fd_);
    Lib().dbus_connection_add_filter(connection_, Filter, this, nullptr);
    NoteWhatIsQueued();  // what the bus said on registering
    if (fd_ >= 0) watched_.emplace(this);
}

BusConnection::~BusConnection() {
    watched_.reset();
    Lib().dbus_connection_remove_filter(connection_, Filter, this);
    Lib().dbus_connection_close(connection_);
    Lib().dbus_connection_unref(connection_);
}

bool BusConnection::Connected() const { return Lib().dbus_connection_get_is_connected(connection_); }

bool BusConnection::Send(const Message& message, ReplyHandler on_reply) {
    dbus_uint32_t serial = 0;
    if (!Connected() || !Lib().dbus_connection_send(connection_, message.Get(), &serial)) return false;
    if (on_reply) replies_[serial] = std::move(on_reply);
    // Out now, before the program next blocks (a sound played to its end).
    Lib().dbus_connection_flush(connection_);
    NoteWhatIsQueued();
    return true;
}

Message BusConnection::Call(const Message& message, int timeout_ms) { return Call(message.Get(), timeout_ms); }

bool BusConnection::Send(DBusMessage* message) {
    if (!Connected() || !Lib().dbus_connection_send(connection_, message, nullptr)) return false;
    Lib().dbus_connection_flush(connection_);
    NoteWhatIsQueued();
    return true;
}

Message BusConnection::Call(DBusMessage* message, int timeout_ms) {
    if (!Connected()) return {};
    Error error;
    Message reply(Lib().dbus_connection_send_with_reply_and_block(connection_, message, timeout_ms, error.Get()));
    NoteWhatIsQueued();
    return reply;
}

std::string BusConnection::UniqueName() const {
    const char* name = Lib().dbus_bus_get_unique_name(connection_);
    return name != nullptr ? name : "";
}

void BusConnection::WatchSignals(const std::string& sender, const std::string& interface, SignalHandler on_signal) {
    const std::string rule = "type='signal',sender='" + sender + "',interface='" + interface + "'";
    // Without an error to fill, the rule goes out without a wait for the bus.
    Lib().dbus_bus_add_match(connection_, rule.c_str(), nullptr);
    signals_.push_back(SignalWatch{interface, std::move(on_signal)});
    Lib().dbus_connection_flush(connection_);
    NoteWhatIsQueued();
}

void BusConnection::NoteWhatIsQueued() {
    queued_ = Lib().dbus_connection_get_dispatch_status(connection_) == DBUS_DISPATCH_DATA_REMAINS;
}

void BusConnection::Dispatch(short) {
    Lib().dbus_connection_read_write(connection_, 0);
    while (Lib().dbus_connection_dispatch(connection_) == DBUS_DISPATCH_DATA_REMAINS) {
    }
    // A handler may have called or sent, and read more meanwhile.
    NoteWhatIsQueued();
    // libdbus has closed the socket of a connection that went: its number
    // may soon stand for another descriptor.
    if (!Connected()) {
        watched_.reset();
        fd_ = -1;
    }
}

DBusHandlerResult BusConnection::Filter(DBusConnection*, DBusMessage* message, void* self) {
    return static_cast<BusConnection*>(self)->Handle(message);
}

DBusHandlerResult BusConnection::Handle(DBusMessage* message) {
    const int type = Lib().dbus_message_get_type(message);
    if (type == DBUS_MESSAGE_TYPE_METHOD_RETURN || type == DBUS_MESSAGE_TYPE_ERROR) {
        auto waiting = replies_.find(Lib().dbus_message_get_reply_serial(message));
        if (waiting == replies_.end()) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
        ReplyHandler on_reply = std::move(waiting->second);
        replies_.erase(waiting);
        on_reply(message);
        return DBUS_HANDLER_RESULT_HANDLED;
    }
    if (type != DBUS_MESSAGE_TYPE_SIGNAL) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    bool handled = false;
    // A handler may watch more signals: the list may grow under the loop.
    for (size_t i = 0; i < signals_.size(); ++i) {
        if (!Lib().dbus_message_has_interface(message, signals_[i].interface.c_str())) continue;
        SignalHandler on_signal = signals_[i].on_signal;
        on_signal(message);
        handled = true;
    }
    return handled ? DBUS_HANDLER_RESULT_HANDLED : DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

}  // namespace win16::dbus
