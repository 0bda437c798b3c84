// The sockets of the window link: SOCK_SEQPACKET (one packet is one whole
// request) in the user's own runtime directory, with every wait bounded.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kernel/unique_fd.h"

namespace win16::ipc {

using kernel::UniqueFd;

// Tells a socket file from a later one at the same path (a program that
// ended and another that started in its place).
struct SocketIdentity {
    ino_t inode = 0;
    int64_t changed_ns = 0;
    bool operator==(const SocketIdentity&) const = default;
};

// The identity of `path` when it is a socket owned by this user.
std::optional<SocketIdentity> OwnSocketAt(const std::string& path);

enum class ConnectOutcome {
    kConnected,
    kNobody,   // no such socket, or nobody listens any more (the stale file is removed)
    kFailed,   // someone listens but did not take the connection in time, or the path is unusable
};

struct Connected {
    ConnectOutcome outcome = ConnectOutcome::kFailed;
    UniqueFd fd;  // blocking, for the client's bounded waits
};

inline constexpr int kConnectTimeoutMs = 1000;

Connected ConnectTo(const std::string& path);

// A non-blocking listening socket at `path`, mode 0600. A stale file there
// is replaced; a live listener is left alone (invalid result).
UniqueFd ListenAt(const std::string& path);

// The uid of the process at the other end.
std::optional<uid_t> PeerUid(int fd);

// Sends one packet without waiting; false when it could not go whole.
bool SendPacket(int fd, const std::vector<uint8_t>& packet);

struct Received {
    enum class Status {
        kPacket,
        kNothing,  // nothing came in time
        kEnded,    // the connection ended or failed, or the packet was too large or empty
    };
    Status status = Status::kNothing;
    std::vector<uint8_t> bytes;
};

// Waits up to `timeout_ms` (0: not at all) for one packet of at most
// `max_bytes`.
Received ReceivePacket(int fd, int timeout_ms, size_t max_bytes);

}  // namespace win16::ipc
