#include "comm/port_name.h"

#include <cstdlib>

namespace win16::comm {

namespace {

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::optional<int> ParsePortName(const char* name) {
    if (name == nullptr) return std::nullopt;
    if (AsciiUpper(name[0]) != 'C' || AsciiUpper(name[1]) != 'O' || AsciiUpper(name[2]) != 'M') {
        return std::nullopt;
    }
    const char digit = name[3];
    if (digit < '1' || digit > '0' + kMaxPorts) return std::nullopt;
    const char* rest = name + 4;
    if (*rest == ':') ++rest;
    if (*rest != '\0') return std::nullopt;
    return digit - '0';
}

std::string DevicePathOf(int number) {
    const std::string variable = "NOZOS_COM" + std::to_string(number);
    const char* mapped = std::getenv(variable.c_str());
    if (mapped != nullptr && *mapped != '\0') return mapped;
    return "/dev/ttyS" + std::to_string(number - 1);
}

}  // namespace win16::comm
