// From a port name as a program spells it to the device that stands for it.
#pragma once

#include <optional>
#include <string>

namespace win16::comm {

constexpr int kMaxPorts = 9;

// "COM1".."COM9", any case, optionally followed by one colon: the port
// number 1..9. Anything else names no port.
std::optional<int> ParsePortName(const char* name);

// The device path for port `number` (1..kMaxPorts): the environment variable
// NOZOS_COMn when set and not empty, else /dev/ttyS(n-1). Read on every call
// so that a mapping can change while the program runs.
std::string DevicePathOf(int number);

}  // namespace win16::comm
