#include "comm/serial_device.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "comm/device_holders.h"
#include "comm/uucp_lock.h"
#include "win16/comm.h"

namespace win16::comm {

namespace {

int ErrorForOpenFailure(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return IE_BADID;
    case EBUSY:  // exclusive mode (TIOCEXCL)
        return IE_OPEN;
    case ENOMEM:
    case EMFILE:
    case ENFILE:
        return IE_MEMORY;
    default:  // EIO for a UART that is not fitted, EACCES, ENXIO, ...
        return IE_HARDWARE;
    }
}

// The superuser may open a device in exclusive mode, so opening alone does not
// tell that another program has claimed it.
bool InExclusiveMode(int fd) {
#ifdef TIOCGEXCL
    int exclusive = 0;
    return ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
#else
    (void)fd;
    return false;
#endif
}

void CloseQuietly(int fd) {
    // A close interrupted by a signal has still released the descriptor.
    (void)close(fd);
}

}  // namespace

OpenOutcome SerialDevice::Open(const std::string& path) {
    // Only a character device can be a port; opening anything else could
    // have effects of its own (a FIFO, a file on a slow mount).
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return {std::nullopt, ErrorForOpenFailure(errno)};
    if (!S_ISCHR(info.st_mode)) return {std::nullopt, IE_BADID};
    // Before the open, so that a line another program dials out on is not
    // disturbed even for a moment.
    if (HeldByUucpLock(path)) return {std::nullopt, IE_OPEN};

    // O_NONBLOCK: do not wait for carrier, whatever CLOCAL says. No
    // tcsetattr follows: the line keeps the settings it had.
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {std::nullopt, ErrorForOpenFailure(errno)};
    if (!isatty(fd)) {
        CloseQuietly(fd);
        return {std::nullopt, IE_BADID};
    }
    // A program may hold the line without any lock (a terminal program that
    // never flocks); while it has the device open, the port is its. Looked
    // for only once the device opened, so a port that is not fitted costs
    // no search; our open cannot disturb a line that another still holds.
    if (InExclusiveMode(fd) || HeldOpenByAnotherProcess(info.st_rdev)) {
        CloseQuietly(fd);
        return {std::nullopt, IE_OPEN};
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        CloseQuietly(fd);
        return {std::nullopt, error == EWOULDBLOCK ? IE_OPEN : IE_HARDWARE};
    }
    return {SerialDevice(fd), 0};
}

SerialDevice& SerialDevice::operator=(SerialDevice&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void SerialDevice::Release() noexcept {
    if (fd_ < 0) return;
    // Unlock first: a child forked meanwhile shares the open file and would
    // otherwise keep the lock after this close.
    (void)flock(fd_, LOCK_UN);
    CloseQuietly(fd_);
    fd_ = -1;
}

}  // namespace win16::comm
