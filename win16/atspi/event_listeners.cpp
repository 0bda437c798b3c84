#include "atspi/event_listeners.h"

namespace win16::atspi {
namespace {

constexpr const char* kRegistryInterface = "org.a11y.atspi.Registry";
constexpr const char* kListenerSignals = "type='signal',interface='org.a11y.atspi.Registry'";

// The (ss) pairs of an array at `iter`.
template <typename Each>
void ForEachPair(DBusMessageIter* iter, Each each) {
    if (dbus::Lib().dbus_message_iter_get_arg_type(iter) != DBUS_TYPE_ARRAY) return;
    DBusMessageIter array, pair;
    dbus::Lib().dbus_message_iter_recurse(iter, &array);
    while (dbus::Lib().dbus_message_iter_get_arg_type(&array) == DBUS_TYPE_STRUCT) {
        dbus::Lib().dbus_message_iter_recurse(&array, &pair);
        const char* first = nullptr;
        const char* second = nullptr;
        if (dbus::Lib().dbus_message_iter_get_arg_type(&pair) == DBUS_TYPE_STRING) dbus::Lib().dbus_message_iter_get_basic(&pair, &first);
        if (dbus::Lib().dbus_message_iter_next(&pair) && dbus::Lib().dbus_message_iter_get_arg_type(&pair) == DBUS_TYPE_STRING) {
            dbus::Lib().dbus_message_iter_get_basic(&pair, &second);
        }
        if (first != nullptr && second != nullptr) each(first, second);
        dbus::Lib().dbus_message_iter_next(&array);
    }
}

}  // namespace

EventListeners::EventListeners(BusConnection& bus, std::function<void()> first_came)
    : bus_(bus), first_came_(std::move(first_came)) {
    dbus::Lib().dbus_bus_add_match(bus_.Raw(), kListenerSignals, nullptr);
    dbus::Lib().dbus_connection_add_filter(bus_.Raw(), Filter, this, nullptr);
    AskRegistry();
}

EventListeners::~EventListeners() { dbus::Lib().dbus_connection_remove_filter(bus_.Raw(), Filter, this); }

void EventListeners::AskRegistry() {
    Message call(dbus::Lib().dbus_message_new_method_call("org.a11y.atspi.Registry", "/org/a11y/atspi/registry", kRegistryInterface,
                                                "GetRegisteredEvents"));
    const dbus::Message reply = bus_.Call(call.get(), kCallTimeoutMs);
    DBusMessageIter iter;
    if (!reply || !dbus::Lib().dbus_message_iter_init(reply.Get(), &iter)) return;
    ForEachPair(&iter, [&](const char* reader, const char* event) { listeners_.emplace(reader, event); });
}

DBusHandlerResult EventListeners::Filter(DBusConnection*, DBusMessage* message, void* data) {
    auto* self = static_cast<EventListeners*>(data);
    const bool added = dbus::Lib().dbus_message_is_signal(message, kRegistryInterface, "EventListenerRegistered");
    const bool removed = dbus::Lib().dbus_message_is_signal(message, kRegistryInterface, "EventListenerDeregistered");
    if (!added && !removed) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    const char* reader = nullptr;
    const char* event = nullptr;
    if (dbus::Lib().dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &reader, DBUS_TYPE_STRING, &event, DBUS_TYPE_INVALID)) {
        if (added && self->listeners_.empty()) self->first_came_();
        if (added) self->listeners_.emplace(reader, event);
        if (removed) self->listeners_.erase({reader, event});
    }
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

}  // namespace win16::atspi
