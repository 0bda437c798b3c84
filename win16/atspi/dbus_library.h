// libdbus, loaded only once there is a bus to talk to: linked in, it would
// bring libsystemd and its own libraries into every start of the program,
// with or without a bus. The calls are the library's own, reached through
// this table (Dbus().message_new_signal for dbus_message_new_signal).
#pragma once

#include <dbus/dbus.h>

namespace win16::atspi {

#define WIN16_DBUS_FUNCTIONS(F)                                                                                      \
    F(bus_add_match) F(bus_get_unique_name) F(bus_register) F(connection_add_filter) F(connection_remove_filter) F(connection_close) F(connection_dispatch) F(connection_flush)            \
    F(connection_get_dispatch_status) F(connection_get_is_connected) F(connection_open_private)                      \
    F(connection_register_fallback) F(connection_register_object_path) F(connection_send)                            \
    F(connection_send_with_reply_and_block) F(connection_set_exit_on_disconnect) F(connection_set_watch_functions)   \
    F(connection_unref) F(connection_unregister_object_path) F(error_free) F(error_init) F(error_is_set)              \
    F(message_get_args) F(message_get_interface) F(message_get_member) F(message_get_path) F(message_get_type)       \
    F(message_is_method_call) F(message_is_signal) F(message_iter_append_basic) F(message_iter_close_container) F(message_iter_get_arg_type) \
    F(message_iter_get_basic) F(message_iter_init) F(message_iter_init_append) F(message_iter_next)                  \
    F(message_iter_open_container) F(message_iter_recurse) F(message_new_error) F(message_new_method_call)            \
    F(message_new_method_return) F(message_new_signal) F(message_unref) F(watch_get_flags) F(watch_get_unix_fd)      \
    F(watch_handle)

struct DbusLibrary {
#define WIN16_DBUS_MEMBER(name) decltype(&::dbus_##name) name = nullptr;
    WIN16_DBUS_FUNCTIONS(WIN16_DBUS_MEMBER)
#undef WIN16_DBUS_MEMBER
};

// Loads the library on the first call; false when it cannot be loaded, or
// lacks a function of the table.
bool LoadDbus();
// The table, once LoadDbus has succeeded.
const DbusLibrary& Dbus();

}  // namespace win16::atspi
