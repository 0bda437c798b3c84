#include "dbus/notification_host.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dbus/bus_connection.h"

namespace win16::dbus {

namespace {

constexpr const char* kServer = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// A server that does not answer this soon is taken for none.
constexpr int kCapabilitiesTimeoutMs = 1000;
// The server's own default for how long a note stays.
constexpr dbus_int32_t kServerDefaultExpiry = -1;

// What the server can do, as far as a note's text and buttons go.
struct Capabilities {
    bool markup = false;
    bool buttons = false;
};

// Body text in a server that reads markup: the text itself, not tags.
std::string EscapeMarkup(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

void AppendString(DBusMessageIter* iter, const std::string& text) {
    const char* value = text.c_str();
    Lib().dbus_message_iter_append_basic(iter, DBUS_TYPE_STRING, &value);
}

void AppendButtons(DBusMessageIter* iter, const user::NoteContent& content, bool shown) {
    DBusMessageIter list;
    Lib().dbus_message_iter_open_container(iter, DBUS_TYPE_ARRAY, DBUS_TYPE_STRING_AS_STRING, &list);
    if (shown) {
        for (const auto& [key, label] : content.buttons) {
            AppendString(&list, key);
            AppendString(&list, label);
        }
    }
    Lib().dbus_message_iter_close_container(iter, &list);
}

void AppendUrgency(DBusMessageIter* iter, uint8_t urgency) {
    DBusMessageIter hints, entry, variant;
    Lib().dbus_message_iter_open_container(iter, DBUS_TYPE_ARRAY, "{sv}", &hints);
    Lib().dbus_message_iter_open_container(&hints, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    AppendString(&entry, "urgency");
    Lib().dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, DBUS_TYPE_BYTE_AS_STRING, &variant);
    Lib().dbus_message_iter_append_basic(&variant, DBUS_TYPE_BYTE, &urgency);
    Lib().dbus_message_iter_close_container(&entry, &variant);
    Lib().dbus_message_iter_close_container(&hints, &entry);
    Lib().dbus_message_iter_close_container(iter, &hints);
}

Message NotifyCall(const user::NoteContent& content, Capabilities can) {
    Message call = Message::MethodCall(kServer, kPath, kInterface, "Notify");
    DBusMessageIter iter;
    Lib().dbus_message_iter_init_append(call.Get(), &iter);
    AppendString(&iter, content.app_name);
    const dbus_uint32_t replaces = 0;
    Lib().dbus_message_iter_append_basic(&iter, DBUS_TYPE_UINT32, &replaces);
    AppendString(&iter, content.icon);
    AppendString(&iter, content.summary);
    AppendString(&iter, can.markup ? EscapeMarkup(content.body) : content.body);
    AppendButtons(&iter, content, can.buttons);
    AppendUrgency(&iter, content.urgency);
    Lib().dbus_message_iter_append_basic(&iter, DBUS_TYPE_INT32, &kServerDefaultExpiry);
    return call;
}

class NotificationHost final : public user::NoteHost {
public:
    explicit NotificationHost(user::NoteEvents& events) : events_(events) {}
    ~NotificationHost() override = default;

    bool Show(uint32_t note, const user::NoteContent& content) override;
    void Close(uint32_t note) override;

private:
    bool Reach();
    std::optional<Capabilities> AskCapabilities();
    void Shown(uint32_t note, DBusMessage* reply);
    void CloseOnServer(dbus_uint32_t id);
    void OnSignal(DBusMessage* signal);
    std::optional<uint32_t> NoteOf(dbus_uint32_t id) const;

    user::NoteEvents& events_;
    std::unique_ptr<BusConnection> bus_;
    // The server's id of each note; 0 until its reply comes.
    std::map<uint32_t, dbus_uint32_t> server_ids_;
};

// The bus, opened afresh if it is not (or no longer) open.
bool NotificationHost::Reach() {
    if (bus_ && bus_->Connected()) return true;
    server_ids_.clear();
    bus_ = BusConnection::OpenSession();
    if (!bus_) return false;
    bus_->WatchSignals(kServer, kInterface, [this](DBusMessage* signal) { OnSignal(signal); });
    return true;
}

// Empty where no server answers: none runs, and none can be started.
std::optional<Capabilities> NotificationHost::AskCapabilities() {
    Message reply = bus_->Call(Message::MethodCall(kServer, kPath, kInterface, "GetCapabilities"),
                               kCapabilitiesTimeoutMs);
    if (!reply) return std::nullopt;
    Capabilities can;
    DBusMessageIter iter, list;
    if (!Lib().dbus_message_iter_init(reply.Get(), &iter) || Lib().dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_ARRAY)
        return can;
    for (Lib().dbus_message_iter_recurse(&iter, &list); Lib().dbus_message_iter_get_arg_type(&list) == DBUS_TYPE_STRING;
         Lib().dbus_message_iter_next(&list)) {
        const char* name = nullptr;
        Lib().dbus_message_iter_get_basic(&list, &name);
        const std::string capability = name;
        can.markup |= capability == "body-markup";
        can.buttons |= capability == "actions";
    }
    return can;
}

bool NotificationHost::Show(uint32_t note, const user::NoteContent& content) {
    if (!Reach()) return false;
    const std::optional<Capabilities> can = AskCapabilities();
    if (!can) return false;
    if (!bus_->Send(NotifyCall(content, *can), [this, note](DBusMessage* reply) { Shown(note, reply); })) return false;
    server_ids_[note] = 0;
    return true;
}

void NotificationHost::Shown(uint32_t note, DBusMessage* reply) {
    auto wanted = server_ids_.find(note);
    dbus_uint32_t id = 0;
    const bool shown = Lib().dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN &&
                       Lib().dbus_message_get_args(reply, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
    if (!shown) {
        if (wanted != server_ids_.end()) {
            server_ids_.erase(wanted);
            events_.Closed(note);
        }
        return;
    }
    // Withdrawn before the server said which it is.
    if (wanted == server_ids_.end()) {
        CloseOnServer(id);
        return;
    }
    wanted->second = id;
}

void NotificationHost::Close(uint32_t note) {
    auto shown = server_ids_.find(note);
    if (shown == server_ids_.end()) return;
    if (shown->second != 0) CloseOnServer(shown->second);
    server_ids_.erase(shown);
}

void NotificationHost::CloseOnServer(dbus_uint32_t id) {
    if (!bus_ || !bus_->Connected()) return;
    Message call = Message::MethodCall(kServer, kPath, kInterface, "CloseNotification");
    Lib().dbus_message_append_args(call.Get(), DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
    bus_->Send(call);
}

std::optional<uint32_t> NotificationHost::NoteOf(dbus_uint32_t id) const {
    auto shown = std::find_if(server_ids_.begin(), server_ids_.end(),
                              [id](const auto& entry) { return entry.second == id; });
    if (id == 0 || shown == server_ids_.end()) return std::nullopt;
    return shown->first;
}

void NotificationHost::OnSignal(DBusMessage* signal) {
    dbus_uint32_t id = 0;
    if (Lib().dbus_message_is_signal(signal, kInterface, "ActionInvoked")) {
        const char* key = nullptr;
        if (!Lib().dbus_message_get_args(signal, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_STRING, &key, DBUS_TYPE_INVALID))
            return;
        if (std::optional<uint32_t> note = NoteOf(id)) events_.Answered(*note, key);
    } else if (Lib().dbus_message_is_signal(signal, kInterface, "NotificationClosed")) {
        if (!Lib().dbus_message_get_args(signal, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) return;
        if (std::optional<uint32_t> note = NoteOf(id)) {
            server_ids_.erase(*note);
            events_.Closed(*note);
        }
    }
}

}  // namespace

std::unique_ptr<user::NoteHost> MakeNotificationHost(user::NoteEvents& events) {
    return std::make_unique<NotificationHost>(events);
}

}  // namespace win16::dbus
