#include "ipc/window_server.h"

#include <sys/socket.h>

#include <algorithm>

#include "ipc/listener_path.h"
#include "ipc/offered_windows.h"
#include "ipc/request_handler.h"
#include "ipc/wire.h"
#include "kernel/dbcs.h"
#include "kernel/time_source.h"

namespace win16::ipc {
namespace {

// A burst of connections is taken this many at a time, so that the
// program's own messages come between.
constexpr int kAcceptsPerDispatch = 16;

uint64_t NowMs() { return Time().MonotonicMs(); }

bool RunsProgramCode(RequestKind kind) { return kind == RequestKind::kSend || kind == RequestKind::kShow; }

// While a request runs the program's code, the connection is out of the
// event loop (its next packet must wait, and a nested loop must not find it
// ready over and over), and comes back after unless it was closed meanwhile.
class BusyConnection {
public:
    explicit BusyConnection(PeerConnection& connection) : connection_(connection) {
        user::Events().Remove(&connection_);
        connection_.SetState(PeerConnection::State::kBusy);
    }
    ~BusyConnection() {
        if (connection_.GetState() == PeerConnection::State::kBusy) {
            connection_.SetState(PeerConnection::State::kOpen);
            user::Events().Add(&connection_);
        }
    }
    BusyConnection(const BusyConnection&) = delete;
    BusyConnection& operator=(const BusyConnection&) = delete;

private:
    PeerConnection& connection_;
};

}  // namespace

ClassListener::ClassListener(WindowServer& server, UniqueFd fd, std::string path, std::string class_name)
    : server_(server),
      fd_(std::move(fd)),
      path_(std::move(path)),
      class_name_(std::move(class_name)),
      identity_(OwnSocketAt(path_)) {
    user::Events().Add(this);
}

ClassListener::~ClassListener() {
    user::Events().Remove(this);
    // A program that has taken the path over since keeps its file.
    if (identity_ && OwnSocketAt(path_) == identity_) unlink(path_.c_str());
}

// Ignores `revents`: a source may be called when it is not ready.
void ClassListener::Dispatch(short) {
    for (int i = 0; i < kAcceptsPerDispatch; ++i) {
        UniqueFd peer(accept4(fd_.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!peer.Valid()) return;
        if (PeerUid(peer.Get()) != geteuid()) continue;  // closed at once
        server_.Adopt(std::move(peer), class_name_);
    }
}

PeerConnection::PeerConnection(WindowServer& server, UniqueFd fd, std::string served_class, uint64_t now_ms)
    : server_(server), fd_(std::move(fd)), served_class_(std::move(served_class)), last_active_ms_(now_ms) {
    user::Events().Add(this);
}

PeerConnection::~PeerConnection() { user::Events().Remove(this); }

void PeerConnection::Dispatch(short) { server_.Serve(*this); }

void PeerConnection::Close() {
    user::Events().Remove(this);
    fd_.Reset();
    state_ = State::kEnded;
}

WindowServer::WindowServer(std::string directory) : directory_(std::move(directory)) {}

WindowServer::~WindowServer() {
    connections_.clear();
    listeners_.clear();
}

void WindowServer::Sync() {
    FreeEnded();
    const std::vector<std::string> offered = OfferedClasses();
    for (size_t i = listeners_.size(); i-- > 0;) {
        const std::string& name = listeners_[i]->ClassName();
        const bool wanted = std::any_of(offered.begin(), offered.end(),
                                        [&](const std::string& o) { return dbcs::EqualNoCase(o, name); });
        if (!wanted) StopListening(i);
    }
    for (const std::string& name : offered) {
        const bool listening = std::any_of(listeners_.begin(), listeners_.end(), [&](const auto& l) {
            return dbcs::EqualNoCase(l->ClassName(), name);
        });
        if (!listening) ListenFor(name);
    }
}

bool WindowServer::IsOwnListener(const std::string& path) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const auto& l) { return l->Path() == path; });
}

// Another program that already serves the class keeps it; the next change
// of windows tries again.
void WindowServer::ListenFor(const std::string& class_name) {
    std::string path = ListenerPath(directory_, class_name);
    UniqueFd fd = ListenAt(path);
    if (fd.Valid()) listeners_.push_back(std::make_unique<ClassListener>(*this, std::move(fd), std::move(path), class_name));
}

void WindowServer::StopListening(size_t index) {
    const std::string name = listeners_[index]->ClassName();
    listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(index));
    for (const auto& connection : connections_) {
        if (!dbcs::EqualNoCase(connection->ServedClass(), name)) continue;
        if (connection->GetState() == PeerConnection::State::kBusy) {
            connection->SetState(PeerConnection::State::kClosing);
        } else {
            connection->Close();
        }
    }
}

void WindowServer::Adopt(UniqueFd fd, const std::string& served_class) {
    FreeEnded();
    const uint64_t now = NowMs();
    MakeRoom(now);
    connections_.push_back(std::make_unique<PeerConnection>(*this, std::move(fd), served_class, now));
}

// Idle connections go first, then the oldest that is not busy.
void WindowServer::MakeRoom(uint64_t now_ms) {
    for (const auto& connection : connections_) {
        const bool idle = connection->GetState() == PeerConnection::State::kOpen &&
                          now_ms - connection->LastActiveMs() >= kIdleLimitMs;
        if (idle) connection->Close();
    }
    FreeEnded();
    if (connections_.size() < kMaxConnections) return;
    const auto oldest = std::find_if(connections_.begin(), connections_.end(), [](const auto& c) {
        return c->GetState() == PeerConnection::State::kOpen;
    });
    if (oldest != connections_.end()) {
        (*oldest)->Close();
        FreeEnded();
    }
}

// Only called where no ended connection can be on the stack: a connection
// ends itself as the last thing it does.
void WindowServer::FreeEnded() {
    std::erase_if(connections_, [](const auto& c) { return c->GetState() == PeerConnection::State::kEnded; });
}

void WindowServer::Serve(PeerConnection& connection) {
    if (connection.GetState() != PeerConnection::State::kOpen) return;
    const Received received = ReceivePacket(connection.Fd(), 0, kMaxRequestBytes);
    if (received.status == Received::Status::kNothing) return;
    const std::optional<Request> request = received.status == Received::Status::kPacket
                                               ? DecodeRequest(received.bytes.data(), received.bytes.size())
                                               : std::nullopt;
    if (!request) {
        connection.Close();
        return;
    }
    connection.Touch(NowMs());
    std::optional<Reply> reply;
    if (RunsProgramCode(request->kind)) {
        BusyConnection busy(connection);
        reply = CarryOut(*request, connection.ServedClass());
    } else {
        reply = CarryOut(*request, connection.ServedClass());
    }
    const bool sent = !reply || SendPacket(connection.Fd(), EncodeReply(*reply));
    if (!sent || connection.GetState() == PeerConnection::State::kClosing) connection.Close();
}

}  // namespace win16::ipc
