#include "dbus/libdbus.h"

#include <dlfcn.h>

#include <optional>

namespace win16::dbus {

namespace {

std::optional<LibDbus> Load() {
    // Never unloaded: what it made may live until the program ends.
    void* library = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return std::nullopt;
    LibDbus lib{};
    bool complete = true;
#define WIN16_LIBDBUS_RESOLVE(name)                                                   \
    lib.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name));            \
    complete = complete && lib.name != nullptr;
    WIN16_LIBDBUS_FUNCTIONS(WIN16_LIBDBUS_RESOLVE)
#undef WIN16_LIBDBUS_RESOLVE
    if (!complete) return std::nullopt;
    return lib;
}

const std::optional<LibDbus>& Loaded() {
    static const std::optional<LibDbus> lib = Load();
    return lib;
}

}  // namespace

const LibDbus* LoadLibDbus() { return Loaded() ? &*Loaded() : nullptr; }

const LibDbus& Lib() { return *Loaded(); }

}  // namespace win16::dbus
