/*
 * Loads libdbus at run time and fills one shared table with its functions, looked up by name.
 * LoadDbus must have succeeded before anything is called through Dbus.
 */
#include "atspi/dbus_library.h"

#include <dlfcn.h>

namespace win16::atspi {
namespace {

DbusLibrary& Table() {
    static DbusLibrary table;
    return table;
}

bool Load() {
    // Kept for the rest of the run: its functions stay in the table.
    void* library = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    DbusLibrary& table = Table();
    bool complete = true;
#define WIN16_DBUS_RESOLVE(name)                                                                  \
    table.name = reinterpret_cast<decltype(table.name)>(dlsym(library, "dbus_" #name));           \
    complete = complete && table.name != nullptr;
    WIN16_DBUS_FUNCTIONS(WIN16_DBUS_RESOLVE)
#undef WIN16_DBUS_RESOLVE
    return complete;
}

}  // namespace

bool LoadDbus() {
    // Initialised once, so a failed load is remembered too and not tried again.
    static const bool loaded = Load();
    return loaded;
}

const DbusLibrary& Dbus() { return Table(); }

}  // namespace win16::atspi
