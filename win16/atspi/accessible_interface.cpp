// org.a11y.atspi.Accessible and Application, and the routing of every call
// to its method or property.
#include <cstring>

#include "atspi/interfaces.h"
#include "atspi/object_codes.h"

namespace win16::atspi {
namespace {

using user::AccessibleRef;

constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kApplication = "org.a11y.atspi.Application";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

ObjectName ParentName(const CallContext& c) {
    const std::optional<AccessibleRef> parent = user::AccessibleParent(c.object);
    return parent ? c.Name(*parent) : c.bus.desktop;
}

bool GetChildAtIndex(CallContext& c, MessageWriter& reply) {
    dbus_int32_t index = 0;
    if (!dbus::Lib().dbus_message_get_args(c.call, nullptr, DBUS_TYPE_INT32, &index, DBUS_TYPE_INVALID)) return false;
    const std::vector<AccessibleRef> children = user::AccessibleChildren(c.object);
    if (index < 0 || static_cast<size_t>(index) >= children.size()) {
        reply.Object(ObjectName{c.bus.own, kNullPath});
    } else {
        reply.Object(c.Name(children[index]));
    }
    return true;
}

bool GetChildren(CallContext& c, MessageWriter& reply) {
    MessageWriter array = reply.Array("(so)");
    for (const AccessibleRef& child : user::AccessibleChildren(c.object)) array.Object(c.Name(child));
    return true;
}

bool GetIndexInParent(CallContext& c, MessageWriter& reply) {
    const std::optional<AccessibleRef> parent = user::AccessibleParent(c.object);
    int index = -1;
    if (parent) {
        const std::vector<AccessibleRef> siblings = user::AccessibleChildren(*parent);
        for (size_t i = 0; i < siblings.size(); ++i) {
            if (siblings[i] == c.object) index = static_cast<int>(i);
        }
    }
    reply.Int(index);
    return true;
}

void WriteRelation(const CallContext& c, MessageWriter& array, uint32_t type, std::span<const AccessibleRef> targets) {
    MessageWriter relation = array.Struct();
    relation.UInt(type);
    MessageWriter names = relation.Array("(so)");
    for (const AccessibleRef& target : targets) names.Object(c.Name(target));
}

bool GetRelationSet(CallContext& c, MessageWriter& reply) {
    MessageWriter array = reply.Array("(ua(so))");
    if (c.info.label_for) WriteRelation(c, array, 1, std::span(&*c.info.label_for, 1));
    if (c.info.labelled_by) WriteRelation(c, array, 2, std::span(&*c.info.labelled_by, 1));
    if (!c.info.group.empty()) WriteRelation(c, array, 5, c.info.group);
    return true;
}

bool GetRole(CallContext& c, MessageWriter& reply) {
    reply.UInt(RoleNumber(c.info.role));
    return true;
}

bool GetRoleName(CallContext& c, MessageWriter& reply) {
    reply.String(RoleName(c.info.role));
    return true;
}

bool GetState(CallContext& c, MessageWriter& reply) {
    const StateWords words = StateSet(c.info.states);
    MessageWriter array = reply.Array("u");
    array.UInt(words.low);
    array.UInt(words.high);
    return true;
}

bool GetAttributes(CallContext& c, MessageWriter& reply) {
    MessageWriter array = reply.Array("{ss}");
    return true;
}

bool GetApplication(CallContext& c, MessageWriter& reply) {
    reply.Object(c.Name(AccessibleRef{}));
    return true;
}

bool GetInterfaces(CallContext& c, MessageWriter& reply) {
    MessageWriter array = reply.Array("s");
    for (const std::string& name : InterfacesOf(c)) array.String(name);
    return true;
}

bool GetLocale(CallContext& c, MessageWriter& reply) {
    reply.String("ja_JP");
    return true;
}

constexpr Method kAccessibleMethods[] = {
    {kAccessible, "GetChildAtIndex", GetChildAtIndex},
    {kAccessible, "GetChildren", GetChildren},
    {kAccessible, "GetIndexInParent", GetIndexInParent},
    {kAccessible, "GetRelationSet", GetRelationSet},
    {kAccessible, "GetRole", GetRole},
    {kAccessible, "GetRoleName", GetRoleName},
    {kAccessible, "GetLocalizedRoleName", GetRoleName},
    {kAccessible, "GetState", GetState},
    {kAccessible, "GetAttributes", GetAttributes},
    {kAccessible, "GetApplication", GetApplication},
    {kAccessible, "GetInterfaces", GetInterfaces},
    {kApplication, "GetLocale", GetLocale},
};

constexpr Property kAccessibleProperties[] = {
    {kAccessible, "Name", "s", [](const CallContext& c, MessageWriter& v) { v.String(c.info.name); }},
    {kAccessible, "Description", "s", [](const CallContext& c, MessageWriter& v) { v.String(c.info.description); }},
    {kAccessible, "Parent", "(so)", [](const CallContext& c, MessageWriter& v) { v.Object(ParentName(c)); }},
    {kAccessible, "ChildCount", "i",
     [](const CallContext& c, MessageWriter& v) { v.Int(static_cast<int32_t>(user::AccessibleChildren(c.object).size())); }},
    {kAccessible, "Locale", "s", [](const CallContext&, MessageWriter& v) { v.String("ja_JP"); }},
    {kAccessible, "AccessibleId", "s", [](const CallContext& c, MessageWriter& v) { v.String(""); }},
    {kApplication, "ToolkitName", "s", [](const CallContext&, MessageWriter& v) { v.String("win16"); }},
    {kApplication, "Version", "s", [](const CallContext&, MessageWriter& v) { v.String("3.1"); }},
    {kApplication, "AtspiVersion", "s", [](const CallContext&, MessageWriter& v) { v.String("2.1"); }},
    {kApplication, "Id", "i", [](const CallContext&, MessageWriter& v) { v.Int(0); }},
};

bool HasInterface(const CallContext& c, const char* interface) {
    for (const std::string& name : InterfacesOf(c)) {
        if (name == interface) return true;
    }
    return false;
}

const Method* FindMethod(const char* interface, const char* member) {
    for (const std::span<const Method> table : {AccessibleMethods(), ControlMethods()}) {
        for (const Method& method : table) {
            if (std::strcmp(method.interface, interface) == 0 && std::strcmp(method.member, member) == 0) return &method;
        }
    }
    return nullptr;
}

const Property* FindProperty(const char* interface, const char* name) {
    for (const std::span<const Property> table : {AccessibleProperties(), ControlProperties()}) {
        for (const Property& property : table) {
            if (std::strcmp(property.interface, interface) == 0 && std::strcmp(property.name, name) == 0) return &property;
        }
    }
    return nullptr;
}

void WriteValue(const CallContext& c, const Property& property, MessageWriter& out) {
    MessageWriter variant = out.Variant(property.signature);
    property.write(c, variant);
}

std::optional<Message> AnswerProperties(CallContext& c, const char* member) {
    const char* interface = nullptr;
    const char* name = nullptr;
    Message reply(dbus::Lib().dbus_message_new_method_return(c.call));
    if (std::strcmp(member, "Set") == 0) return reply;  // nothing of ours is to be set: the registry's Id is kept as given
    if (std::strcmp(member, "GetAll") == 0) {
        if (!dbus::Lib().dbus_message_get_args(c.call, nullptr, DBUS_TYPE_STRING, &interface, DBUS_TYPE_INVALID)) return std::nullopt;
        {
            MessageWriter writer(reply.get());
            MessageWriter dict = writer.Array("{sv}");
            for (const std::span<const Property> table : {AccessibleProperties(), ControlProperties()}) {
                for (const Property& property : table) {
                    if (std::strcmp(property.interface, interface) != 0 || !HasInterface(c, interface)) continue;
                    MessageWriter entry = dict.Entry();
                    entry.String(property.name);
                    WriteValue(c, property, entry);
                }
            }
        }  // the containers close before the answer goes
        return reply;
    }
    if (std::strcmp(member, "Get") != 0) return std::nullopt;
    if (!dbus::Lib().dbus_message_get_args(c.call, nullptr, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID)) {
        return std::nullopt;
    }
    const Property* property = FindProperty(interface, name);
    if (property == nullptr) return std::nullopt;
    MessageWriter writer(reply.get());
    WriteValue(c, *property, writer);
    return reply;
}

Message ErrorReply(DBusMessage* call, const char* error, const char* text) {
    return Message(dbus::Lib().dbus_message_new_error(call, error, text));
}

}  // namespace

ObjectName CallContext::Name(const AccessibleRef& ref) const { return ObjectName{bus.own, PathOf(ref)}; }

std::span<const Method> AccessibleMethods() { return kAccessibleMethods; }
std::span<const Property> AccessibleProperties() { return kAccessibleProperties; }

std::vector<std::string> InterfacesOf(const CallContext& c) {
    std::vector<std::string> names = {kAccessible};
    if (c.object.kind == AccessibleRef::Kind::kApplication) {
        names.push_back(kApplication);
        return names;
    }
    names.push_back("org.a11y.atspi.Component");
    if (!c.info.actions.empty()) names.push_back("org.a11y.atspi.Action");
    if (c.info.text) names.push_back("org.a11y.atspi.Text");
    if (c.info.value) names.push_back("org.a11y.atspi.Value");
    if (c.info.role == user::AccessibleRole::kList || c.info.role == user::AccessibleRole::kComboBox) {
        names.push_back("org.a11y.atspi.Selection");
    }
    return names;
}

std::optional<Message> Answer(const BusIdentity& bus, DBusMessage* call) {
    const char* path = dbus::Lib().dbus_message_get_path(call);
    const char* interface = dbus::Lib().dbus_message_get_interface(call);
    const char* member = dbus::Lib().dbus_message_get_member(call);
    if (path == nullptr || member == nullptr) return std::nullopt;
    const std::optional<AccessibleRef> object = ObjectAt(path);
    if (!object || !user::AccessibleExists(*object)) {
        return ErrorReply(call, "org.freedesktop.DBus.Error.UnknownObject", "the object is gone");
    }
    CallContext context{bus, *object, user::DescribeAccessible(*object), call};
    if (interface != nullptr && std::strcmp(interface, kProperties) == 0) {
        std::optional<Message> reply = AnswerProperties(context, member);
        if (!reply) return ErrorReply(call, DBUS_ERROR_INVALID_ARGS, "no such property");
        return reply;
    }
    const Method* method = interface != nullptr ? FindMethod(interface, member) : nullptr;
    if (method == nullptr) return std::nullopt;
    Message reply(dbus::Lib().dbus_message_new_method_return(call));
    MessageWriter writer(reply.get());
    if (!method->write(context, writer)) return ErrorReply(call, DBUS_ERROR_INVALID_ARGS, "wrong arguments");
    return reply;
}

}  // namespace win16::atspi
