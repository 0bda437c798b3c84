// libdbus, loaded at its first use (as LoadLibrary and GetProcAddress
// would): a program that never reaches a bus never loads it, nor the
// libraries under it (libsystemd, libgcrypt and their own), which would
// otherwise be loaded and relocated at every start. Add a function to the
// list below before calling it.
#pragma once

#include <dbus/dbus.h>

namespace win16::dbus {

#define WIN16_LIBDBUS_FUNCTIONS(F) \
    F(dbus_address_escape_value) F(dbus_bus_add_match) F(dbus_bus_get_unique_name) F(dbus_bus_register) \
    F(dbus_connection_add_filter) F(dbus_connection_close) F(dbus_connection_dispatch) \
    F(dbus_connection_flush) F(dbus_connection_get_dispatch_status) F(dbus_connection_get_is_connected) \
    F(dbus_connection_get_unix_fd) F(dbus_connection_open_private) F(dbus_connection_read_write) \
    F(dbus_connection_register_fallback) F(dbus_connection_register_object_path) \
    F(dbus_connection_remove_filter) F(dbus_connection_send) F(dbus_connection_send_with_reply_and_block) \
    F(dbus_connection_set_exit_on_disconnect) F(dbus_connection_set_watch_functions) F(dbus_connection_unref) \
    F(dbus_connection_unregister_object_path) F(dbus_error_free) F(dbus_error_init) F(dbus_error_is_set) \
    F(dbus_free) F(dbus_message_append_args) F(dbus_message_get_args) F(dbus_message_get_interface) \
    F(dbus_message_get_member) F(dbus_message_get_path) F(dbus_message_get_reply_serial) \
    F(dbus_message_get_type) F(dbus_message_has_interface) F(dbus_message_is_method_call) \
    F(dbus_message_is_signal) F(dbus_message_iter_append_basic) F(dbus_message_iter_close_container) \
    F(dbus_message_iter_get_arg_type) F(dbus_message_iter_get_basic) F(dbus_message_iter_init) \
    F(dbus_message_iter_init_append) F(dbus_message_iter_next) F(dbus_message_iter_open_container) \
    F(dbus_message_iter_recurse) F(dbus_message_new_error) F(dbus_message_new_method_call) \
    F(dbus_message_new_method_return) F(dbus_message_new_signal) F(dbus_message_unref) F(dbus_watch_get_flags) \
    F(dbus_watch_get_unix_fd) F(dbus_watch_handle)

struct LibDbus {
#define WIN16_LIBDBUS_POINTER(name) decltype(&::name) name;
    WIN16_LIBDBUS_FUNCTIONS(WIN16_LIBDBUS_POINTER)
#undef WIN16_LIBDBUS_POINTER
};

// Loads it once; null where it is not installed (or lacks a function).
const LibDbus* LoadLibDbus();
// The library once LoadLibDbus answered it: for what only a loaded library
// can have made (a connection, a message).
const LibDbus& Lib();

}  // namespace win16::dbus
