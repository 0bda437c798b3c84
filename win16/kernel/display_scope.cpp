#include "kernel/display_scope.h"

#include <cstdlib>
#include <cstring>

namespace win16::kernel {
namespace {

// "host:display.screen" without ".screen"; "unix:" is the local host.
std::string WithoutScreen(std::string name) {
    if (name.starts_with("unix:")) name.erase(0, 4);
    const size_t colon = name.rfind(':');
    const size_t dot = name.find('.', colon == std::string::npos ? 0 : colon);
    if (colon != std::string::npos && dot != std::string::npos) name.erase(dot);
    return name;
}

bool Plain(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == ':' || c == '-';
}

}  // namespace

std::optional<std::string> WantedXDisplay() {
    const char* choice = std::getenv("NOZOS_DISPLAY");
    const char* display = std::getenv("DISPLAY");
    if ((choice != nullptr && std::strcmp(choice, "none") == 0) || display == nullptr || *display == '\0') return std::nullopt;
    return std::string(display);
}

std::string DisplayScope(const std::optional<std::string>& x_display) {
    if (!x_display) return "headless";
    std::string scope = "x11-" + WithoutScreen(*x_display);
    for (char& c : scope)
        if (!Plain(c)) c = '_';
    return scope;
}

}  // namespace win16::kernel
