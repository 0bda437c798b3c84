#include "atspi/accessibility_bridge.h"

#include <cstdlib>

#include "atspi/message_writer.h"
#include "atspi/object_codes.h"

namespace win16::atspi {
namespace {

constexpr const char* kRegistry = "org.a11y.atspi.Registry";
constexpr const char* kCachePath = "/org/a11y/atspi/cache";

// Reads the (so) an answer holds.
std::optional<ObjectName> ObjectAnswer(DBusMessage* reply) {
    DBusMessageIter iter, fields;
    if (!dbus::Lib().dbus_message_iter_init(reply, &iter) || dbus::Lib().dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_STRUCT) return std::nullopt;
    dbus::Lib().dbus_message_iter_recurse(&iter, &fields);
    const char* bus = nullptr;
    const char* path = nullptr;
    if (dbus::Lib().dbus_message_iter_get_arg_type(&fields) != DBUS_TYPE_STRING) return std::nullopt;
    dbus::Lib().dbus_message_iter_get_basic(&fields, &bus);
    if (!dbus::Lib().dbus_message_iter_next(&fields) || dbus::Lib().dbus_message_iter_get_arg_type(&fields) != DBUS_TYPE_OBJECT_PATH) return std::nullopt;
    dbus::Lib().dbus_message_iter_get_basic(&fields, &path);
    return ObjectName{bus, path};
}

}  // namespace

std::optional<std::string> AccessibilityBusAddress() {
    if (const char* address = std::getenv("AT_SPI_BUS_ADDRESS"); address != nullptr && *address != '\0') return address;
    const std::unique_ptr<BusConnection> session = BusConnection::OpenSession();
    if (!session) return std::nullopt;
    Message call(dbus::Lib().dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"));
    const dbus::Message reply = session->Call(call.get(), kCallTimeoutMs);
    const char* address = nullptr;
    if (!reply || !dbus::Lib().dbus_message_get_args(reply.Get(), nullptr, DBUS_TYPE_STRING, &address, DBUS_TYPE_INVALID)) return std::nullopt;
    if (address == nullptr || *address == '\0') return std::nullopt;
    return std::string(address);
}

std::unique_ptr<AccessibilityBridge> AccessibilityBridge::Start() {
    if (const char* off = std::getenv("NO_AT_BRIDGE"); off != nullptr && std::string(off) == "1") return nullptr;
    const std::optional<std::string> address = AccessibilityBusAddress();
    if (!address) return nullptr;
    std::unique_ptr<BusConnection> bus = BusConnection::OpenAddress(*address);
    if (!bus) return nullptr;
    std::unique_ptr<AccessibilityBridge> bridge(new AccessibilityBridge(std::move(bus)));
    if (!bridge->Embed()) return nullptr;
    return bridge;
}

AccessibilityBridge::AccessibilityBridge(std::unique_ptr<BusConnection> bus)
    : bus_(std::move(bus)), identity_{bus_->UniqueName(), ObjectName{kRegistry, kRootPath}}, reporter_(*bus_, identity_) {
    static const DBusObjectPathVTable table = {nullptr, HandleCall, nullptr, nullptr, nullptr, nullptr};
    dbus::Lib().dbus_connection_register_fallback(bus_->Raw(), "/org/a11y/atspi/accessible", &table, this);
    static const DBusObjectPathVTable cache = {nullptr, AnswerCache, nullptr, nullptr, nullptr, nullptr};
    dbus::Lib().dbus_connection_register_object_path(bus_->Raw(), kCachePath, &cache, this);
}

AccessibilityBridge::~AccessibilityBridge() {
    user::Events().RemoveWaitObserver(this);
    dbus::Lib().dbus_connection_unregister_object_path(bus_->Raw(), "/org/a11y/atspi/accessible");
    dbus::Lib().dbus_connection_unregister_object_path(bus_->Raw(), kCachePath);
}

// The registry takes our root into its desktop and names the desktop, our
// root's parent.
bool AccessibilityBridge::Embed() {
    Message call(dbus::Lib().dbus_message_new_method_call(kRegistry, kRootPath, "org.a11y.atspi.Socket", "Embed"));
    {
        MessageWriter writer(call.get());
        writer.Object(ObjectName{identity_.own, kRootPath});
    }
    const dbus::Message reply = bus_->Call(call.get(), kCallTimeoutMs);
    if (!reply) return false;
    if (const std::optional<ObjectName> desktop = ObjectAnswer(reply.Get())) identity_.desktop = *desktop;
    // What the tree was when a reader came is what its first events differ from.
    listeners_ = std::make_unique<EventListeners>(*bus_, [this] { reporter_.Look(); });
    // Learnt before the program makes its first window: a reader that
    // listens already hears it come, and gets active, as later ones do.
    reporter_.Look();
    user::Events().AddWaitObserver(this);
    return true;
}

DBusHandlerResult AccessibilityBridge::HandleCall(DBusConnection*, DBusMessage* message, void* data) {
    if (dbus::Lib().dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_CALL) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    auto* bridge = static_cast<AccessibilityBridge*>(data);
    const std::optional<Message> reply = Answer(bridge->identity_, message);
    if (!reply) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    bridge->bus_->Send(reply->get());
    return DBUS_HANDLER_RESULT_HANDLED;
}

// A reader may ask for the whole tree at once; it gets nothing that way and
// asks object by object instead, so that what it reads is always now.
DBusHandlerResult AccessibilityBridge::AnswerCache(DBusConnection*, DBusMessage* message, void* data) {
    if (!dbus::Lib().dbus_message_is_method_call(message, "org.a11y.atspi.Cache", "GetItems")) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    Message reply(dbus::Lib().dbus_message_new_method_return(message));
    {
        MessageWriter writer(reply.get());
        MessageWriter items = writer.Array("((so)(so)(so)iiassusau)");
    }
    static_cast<AccessibilityBridge*>(data)->bus_->Send(reply.get());
    return DBUS_HANDLER_RESULT_HANDLED;
}

void AccessibilityBridge::BeforeWait() {
    if (!bus_->Connected()) return;
    if (!listeners_->Any()) {
        reporter_.Forget();
        return;
    }
    reporter_.Look();
    dbus::Lib().dbus_connection_flush(bus_->Raw());
}

}  // namespace win16::atspi
