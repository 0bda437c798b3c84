#include "ipc/unix_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>

namespace win16::ipc {
namespace {

constexpr int kListenBacklog = 64;
// A signal cuts a wait short; it is taken up again this often at most, so
// that a stream of signals cannot hold a caller for ever.
constexpr int kInterruptedWaits = 4;

std::optional<sockaddr_un> AddressOf(const std::string& path) {
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path) return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

UniqueFd NewSocket(int flags) { return UniqueFd(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | flags, 0)); }

void SetSendTimeout(int fd, int timeout_ms) {
    const timeval limit{timeout_ms / 1000, (timeout_ms % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

int Connect(int fd, const sockaddr_un& address) {
    return connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ? 0 : errno;
}

// Removes a socket file nobody listens on, unless it has been replaced
// since it was looked at.
void RemoveStale(const std::string& path, const SocketIdentity& seen) {
    const std::optional<SocketIdentity> now = OwnSocketAt(path);
    if (now && *now == seen) unlink(path.c_str());
}

bool WaitReadable(int fd, int timeout_ms) {
    pollfd entry{fd, POLLIN, 0};
    for (int attempt = 0; attempt < kInterruptedWaits; ++attempt) {
        const int ready = poll(&entry, 1, timeout_ms);
        if (ready >= 0) return ready > 0;
        if (errno != EINTR) return false;
    }
    return false;
}

}  // namespace

std::optional<SocketIdentity> OwnSocketAt(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) || info.st_uid != geteuid()) return std::nullopt;
    return SocketIdentity{info.st_ino, static_cast<int64_t>(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec};
}

Connected ConnectTo(const std::string& path) {
    Connected result;
    const std::optional<sockaddr_un> address = AddressOf(path);
    const std::optional<SocketIdentity> seen = OwnSocketAt(path);
    if (!seen) {
        result.outcome = address ? ConnectOutcome::kNobody : ConnectOutcome::kFailed;
        return result;
    }
    UniqueFd fd = NewSocket(0);
    if (!address || !fd.Valid()) return result;
    // A listener with a full backlog makes connect wait; not for long.
    SetSendTimeout(fd.Get(), kConnectTimeoutMs);
    int error = EINTR;
    for (int attempt = 0; attempt < kInterruptedWaits && error == EINTR; ++attempt) error = Connect(fd.Get(), *address);
    if (error == 0) {
        result.outcome = ConnectOutcome::kConnected;
        result.fd = std::move(fd);
    } else if (error == ECONNREFUSED || error == ENOENT) {
        RemoveStale(path, *seen);
        result.outcome = ConnectOutcome::kNobody;
    }
    return result;
}

UniqueFd ListenAt(const std::string& path) {
    const std::optional<sockaddr_un> address = AddressOf(path);
    UniqueFd fd = NewSocket(SOCK_NONBLOCK);
    if (!address || !fd.Valid()) return {};
    const auto* raw = reinterpret_cast<const sockaddr*>(&*address);
    if (bind(fd.Get(), raw, sizeof *address) != 0) {
        // Only a file that nobody answers on may be taken over.
        if (errno != EADDRINUSE || ConnectTo(path).outcome != ConnectOutcome::kNobody) return {};
        if (bind(fd.Get(), raw, sizeof *address) != 0) return {};
    }
    // The directory is the user's own (0700), so the short moment before
    // the mode is set lets nobody else in.
    if (chmod(path.c_str(), 0600) != 0 || listen(fd.Get(), kListenBacklog) != 0) {
        unlink(path.c_str());
        return {};
    }
    return fd;
}

std::optional<uid_t> PeerUid(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials) {
        return std::nullopt;
    }
    return credentials.uid;
}

bool SendPacket(int fd, const std::vector<uint8_t>& packet) {
    const ssize_t sent = send(fd, packet.data(), packet.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    return sent == static_cast<ssize_t>(packet.size());
}

Received ReceivePacket(int fd, int timeout_ms, size_t max_bytes) {
    Received result;
    if (timeout_ms > 0 && !WaitReadable(fd, timeout_ms)) return result;
    // One byte more than allowed, and MSG_TRUNC for the true length, so
    // that an oversized packet is seen as such rather than cut to size.
    result.bytes.resize(max_bytes + 1);
    ssize_t n = -1;
    for (int attempt = 0; attempt < kInterruptedWaits; ++attempt) {
        n = recv(fd, result.bytes.data(), result.bytes.size(), MSG_DONTWAIT | MSG_TRUNC);
        if (n >= 0 || errno != EINTR) break;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        result.bytes.clear();
        return result;
    }
    if (n <= 0 || static_cast<size_t>(n) > max_bytes) {
        result.status = Received::Status::kEnded;
        result.bytes.clear();
        return result;
    }
    result.bytes.resize(static_cast<size_t>(n));
    result.status = Received::Status::kPacket;
    return result;
}

}  // namespace win16::ipc
