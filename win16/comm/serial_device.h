// One serial device opened for a program, held under an exclusive flock.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace win16::comm {

struct OpenOutcome;

class SerialDevice {
public:
    // Opens `path` without touching its line settings and takes the lock,
    // unless another program holds the device (exclusive mode, an flock, a
    // live UUCP lock file, or simply the device open in a process we can
    // see). On failure `error` is an IE_ code: IE_OPEN when
    // the device is held, IE_BADID when it is missing or is no terminal.
    static OpenOutcome Open(const std::string& path);

    SerialDevice(SerialDevice&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    SerialDevice& operator=(SerialDevice&& other) noexcept;
    SerialDevice(const SerialDevice&) = delete;
    SerialDevice& operator=(const SerialDevice&) = delete;
    ~SerialDevice() { Release(); }

private:
    explicit SerialDevice(int fd) : fd_(fd) {}
    void Release() noexcept;

    int fd_;
};

struct OpenOutcome {
    std::optional<SerialDevice> device;
    int error = 0;  // an IE_ code when there is no device
};

}  // namespace win16::comm
