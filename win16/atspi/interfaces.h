// The AT-SPI interfaces that USER's accessible objects answer on the bus:
// Accessible, Application, Component, Action, Text, Value and Selection,
// and the D-Bus properties of each.
#pragma once

#include <dbus/dbus.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "atspi/message.h"
#include "atspi/message_writer.h"
#include "user/accessibility/accessible.h"

namespace win16::atspi {

// Who we are on the bus, and the registry's desktop that holds our root.
struct BusIdentity {
    std::string own;
    ObjectName desktop;
};

struct CallContext {
    const BusIdentity& bus;
    user::AccessibleRef object;
    user::AccessibleInfo info;
    DBusMessage* call;

    ObjectName Name(const user::AccessibleRef& ref) const;
};

// Writes the answer's arguments; false when the call's arguments were wrong.
using MethodWriter = bool (*)(CallContext& context, MessageWriter& reply);
struct Method {
    const char* interface;
    const char* member;
    MethodWriter write;
};
using PropertyWriter = void (*)(const CallContext& context, MessageWriter& value);
struct Property {
    const char* interface;
    const char* name;
    const char* signature;
    PropertyWriter write;
};

std::span<const Method> AccessibleMethods();
std::span<const Property> AccessibleProperties();
std::span<const Method> ControlMethods();
std::span<const Property> ControlProperties();

// The interfaces the object has, as GetInterfaces names them.
std::vector<std::string> InterfacesOf(const CallContext& context);

// The answer to a call on one of our objects; none for a call we do not
// know (the bus tells the caller so).
std::optional<Message> Answer(const BusIdentity& bus, DBusMessage* call);

}  // namespace win16::atspi
