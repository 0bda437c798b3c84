#include "bus_fixture.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace dbus_test {

namespace {

std::filesystem::path MakeDirectory() {
    std::string name = (std::filesystem::temp_directory_path() / "dbus-test-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("no temporary directory");
    return name;
}

// Everyone may own and call anything; no service directories, so nothing
// is ever started by the bus.
void WriteConfig(const std::filesystem::path& file, const std::filesystem::path& directory) {
    std::ofstream out(file);
    out << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><type>session</type><listen>unix:dir="
        << directory.string()
        << "</listen><auth>EXTERNAL</auth>"
           "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
           "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
}

// Reads one line from `fd` within a few seconds.
std::string ReadLine(int fd) {
    std::string line;
    char c;
    pollfd ready{fd, POLLIN, 0};
    while (poll(&ready, 1, 5000) == 1 && read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

void AppendString(DBusMessageIter* iter, const std::string& text) {
    const char* value = text.c_str();
    dbus_message_iter_append_basic(iter, DBUS_TYPE_STRING, &value);
}

// The urgency byte among a{sv} hints.
int UrgencyOf(DBusMessageIter* hints) {
    DBusMessageIter entry, value;
    for (; dbus_message_iter_get_arg_type(hints) == DBUS_TYPE_DICT_ENTRY; dbus_message_iter_next(hints)) {
        dbus_message_iter_recurse(hints, &entry);
        const char* key = nullptr;
        dbus_message_iter_get_basic(&entry, &key);
        dbus_message_iter_next(&entry);
        dbus_message_iter_recurse(&entry, &value);
        if (std::string(key) == "urgency" && dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_BYTE) {
            unsigned char urgency = 0;
            dbus_message_iter_get_basic(&value, &urgency);
            return urgency;
        }
    }
    return -1;
}

FakeNotificationServer::Call ReadCall(DBusMessage* message) {
    FakeNotificationServer::Call call;
    call.member = dbus_message_get_member(message);
    DBusMessageIter iter, inner;
    if (!dbus_message_iter_init(message, &iter)) return call;
    do {
        const int type = dbus_message_iter_get_arg_type(&iter);
        if (type == DBUS_TYPE_STRING) {
            const char* text = nullptr;
            dbus_message_iter_get_basic(&iter, &text);
            call.strings.push_back(text);
        } else if (type == DBUS_TYPE_UINT32) {
            dbus_uint32_t number = 0;
            dbus_message_iter_get_basic(&iter, &number);
            call.numbers.push_back(number);
        } else if (type == DBUS_TYPE_ARRAY && dbus_message_iter_get_element_type(&iter) == DBUS_TYPE_STRING) {
            dbus_message_iter_recurse(&iter, &inner);
            for (; dbus_message_iter_get_arg_type(&inner) == DBUS_TYPE_STRING; dbus_message_iter_next(&inner)) {
                const char* text = nullptr;
                dbus_message_iter_get_basic(&inner, &text);
                call.strings.push_back(text);
            }
        } else if (type == DBUS_TYPE_ARRAY) {
            dbus_message_iter_recurse(&iter, &inner);
            call.urgency = UrgencyOf(&inner);
        }
    } while (dbus_message_iter_next(&iter));
    return call;
}

}  // namespace

PrivateBus::PrivateBus() : directory_(MakeDirectory()) {
    dbus_threads_init_default();
    const std::filesystem::path config = directory_ / "bus.conf";
    WriteConfig(config, directory_);
    int out[2];
    if (pipe(out) != 0) return;
    daemon_ = fork();
    if (daemon_ == 0) {
        close(out[0]);
        const std::string config_option = "--config-file=" + config.string();
        const std::string address_option = "--print-address=" + std::to_string(out[1]);
        execlp("dbus-daemon", "dbus-daemon", config_option.c_str(), address_option.c_str(), "--nofork",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    address_ = ReadLine(out[0]);
    close(out[0]);
}

PrivateBus::~PrivateBus() {
    Stop();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

void PrivateBus::Stop() {
    if (daemon_ <= 0) return;
    kill(daemon_, SIGTERM);
    waitpid(daemon_, nullptr, 0);
    daemon_ = -1;
}

FakeNotificationServer::FakeNotificationServer(const std::string& address, std::vector<std::string> capabilities)
    : capabilities_(std::move(capabilities)) {
    connection_ = dbus_connection_open_private(address.c_str(), nullptr);
    if (connection_ == nullptr) throw std::runtime_error("the fake server cannot reach the bus");
    dbus_bus_register(connection_, nullptr);
    dbus_bus_request_name(connection_, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE, nullptr);
    dbus_connection_add_filter(connection_, Filter, this, nullptr);
    thread_ = std::thread([this] { Serve(); });
}

FakeNotificationServer::~FakeNotificationServer() {
    stopping_ = true;
    thread_.join();
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
}

void FakeNotificationServer::Serve() {
    while (!stopping_ && dbus_connection_read_write_dispatch(connection_, 50)) {
    }
}

std::vector<FakeNotificationServer::Call> FakeNotificationServer::Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
}

DBusHandlerResult FakeNotificationServer::Filter(DBusConnection*, DBusMessage* message, void* self) {
    return static_cast<FakeNotificationServer*>(self)->Answer(message);
}

DBusHandlerResult FakeNotificationServer::Answer(DBusMessage* message) {
    if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_CALL ||
        !dbus_message_has_interface(message, "org.freedesktop.Notifications"))
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    std::lock_guard lock(mutex_);
    DBusMessage* reply = dbus_message_new_method_return(message);
    DBusMessageIter iter, list;
    dbus_message_iter_init_append(reply, &iter);
    if (dbus_message_has_member(message, "GetCapabilities")) {
        dbus_message_iter_open_container(&iter, DBUS_TYPE_ARRAY, DBUS_TYPE_STRING_AS_STRING, &list);
        for (const std::string& capability : capabilities_) AppendString(&list, capability);
        dbus_message_iter_close_container(&iter, &list);
    } else if (dbus_message_has_member(message, "Notify")) {
        const dbus_uint32_t id = next_id_++;
        dbus_message_iter_append_basic(&iter, DBUS_TYPE_UINT32, &id);
    }
    // Answered before it is recorded: a test that sees the call knows
    // the reply is on its way.
    dbus_connection_send(connection_, reply, nullptr);
    dbus_connection_flush(connection_);
    dbus_message_unref(reply);
    calls_.push_back(ReadCall(message));
    return DBUS_HANDLER_RESULT_HANDLED;
}

void FakeNotificationServer::EmitActionInvoked(uint32_t id, const char* key) {
    std::lock_guard lock(mutex_);
    DBusMessage* signal =
        dbus_message_new_signal("/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked");
    dbus_message_append_args(signal, DBUS_TYPE_UINT32, &id, DBUS_TYPE_STRING, &key, DBUS_TYPE_INVALID);
    dbus_connection_send(connection_, signal, nullptr);
    dbus_message_unref(signal);
}

void FakeNotificationServer::EmitClosed(uint32_t id) {
    std::lock_guard lock(mutex_);
    const dbus_uint32_t reason = 2;  // dismissed by the user
    DBusMessage* signal = dbus_message_new_signal("/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                                  "NotificationClosed");
    dbus_message_append_args(signal, DBUS_TYPE_UINT32, &id, DBUS_TYPE_UINT32, &reason, DBUS_TYPE_INVALID);
    dbus_connection_send(connection_, signal, nullptr);
    dbus_message_unref(signal);
}

}  // namespace dbus_test
