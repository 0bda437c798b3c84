// Writes the arguments of a D-Bus message; a container closes when its
// writer goes out of scope.
#pragma once

#include "dbus/libdbus.h"

#include <cstdint>
#include <string>

namespace win16::atspi {

// An object as the accessibility bus names it: a connection and a path.
struct ObjectName {
    std::string bus;
    std::string path;
};

class MessageWriter {
public:
    explicit MessageWriter(DBusMessage* message) { dbus::Lib().dbus_message_iter_init_append(message, &iter_); }
    MessageWriter(DBusMessageIter* parent, int type, const char* signature) : parent_(parent) {
        dbus::Lib().dbus_message_iter_open_container(parent, type, signature, &iter_);
    }
    ~MessageWriter() {
        if (parent_ != nullptr) dbus::Lib().dbus_message_iter_close_container(parent_, &iter_);
    }
    MessageWriter(const MessageWriter&) = delete;
    MessageWriter& operator=(const MessageWriter&) = delete;

    MessageWriter Array(const char* signature) { return MessageWriter(&iter_, DBUS_TYPE_ARRAY, signature); }
    MessageWriter Struct() { return MessageWriter(&iter_, DBUS_TYPE_STRUCT, nullptr); }
    MessageWriter Entry() { return MessageWriter(&iter_, DBUS_TYPE_DICT_ENTRY, nullptr); }
    MessageWriter Variant(const char* signature) { return MessageWriter(&iter_, DBUS_TYPE_VARIANT, signature); }

    void String(const std::string& text) {
        const char* value = text.c_str();
        dbus::Lib().dbus_message_iter_append_basic(&iter_, DBUS_TYPE_STRING, &value);
    }
    void Path(const std::string& path) {
        const char* value = path.c_str();
        dbus::Lib().dbus_message_iter_append_basic(&iter_, DBUS_TYPE_OBJECT_PATH, &value);
    }
    void Int(int32_t value) { dbus::Lib().dbus_message_iter_append_basic(&iter_, DBUS_TYPE_INT32, &value); }
    void UInt(uint32_t value) { dbus::Lib().dbus_message_iter_append_basic(&iter_, DBUS_TYPE_UINT32, &value); }
    void Short(int16_t value) { dbus::Lib().dbus_message_iter_append_basic(&iter_, DBUS_TYPE_INT16, &value); }
    void Double(double value) { dbus::Lib().dbus_message_iter_append_basic(&iter_, DBUS_TYPE_DOUBLE, &value); }
    void Bool(bool value) {
        const dbus_bool_t b = value ? TRUE : FALSE;
        dbus::Lib().dbus_message_iter_append_basic(&iter_, DBUS_TYPE_BOOLEAN, &b);
    }
    // (so)
    void Object(const ObjectName& object) {
        MessageWriter s = Struct();
        s.String(object.bus);
        s.Path(object.path);
    }

private:
    DBusMessageIter* parent_ = nullptr;
    DBusMessageIter iter_{};
};

}  // namespace win16::atspi
