// OpenComm and CloseComm. A port's id is its index (COM1 is 0), as it was
// under Windows 3.1, so one table slot per port tells whether it is open.
#include "win16/comm.h"

#include <array>
#include <optional>

#include "comm/port_name.h"
#include "comm/serial_device.h"

namespace {

using win16::comm::SerialDevice;

std::array<std::optional<SerialDevice>, win16::comm::kMaxPorts>& OpenPorts() {
    static std::array<std::optional<SerialDevice>, win16::comm::kMaxPorts> ports;
    return ports;
}

}  // namespace

int WINAPI OpenComm(LPCSTR lpComName, UINT /*wInQueue*/, UINT /*wOutQueue*/) {
    const auto number = win16::comm::ParsePortName(lpComName);
    if (!number) return IE_BADID;
    const int cid = *number - 1;
    auto& slot = OpenPorts()[static_cast<size_t>(cid)];
    if (slot) return IE_OPEN;

    auto outcome = SerialDevice::Open(win16::comm::DevicePathOf(*number));
    if (!outcome.device) return outcome.error;
    slot = std::move(outcome.device);
    return cid;
}

int WINAPI CloseComm(int idComDev) {
    if (idComDev < 0 || idComDev >= win16::comm::kMaxPorts) return -1;
    auto& slot = OpenPorts()[static_cast<size_t>(idComDev)];
    if (!slot) return -1;
    slot.reset();
    return 0;
}
