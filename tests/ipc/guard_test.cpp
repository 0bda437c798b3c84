// What another process cannot do to a program: reach it from another uid,
// hang it with a stalled or malformed connection, or have it follow a
// pointer. The requests are written by hand here, past the client's own
// checks, as a hostile peer would write them.
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <cstring>

#include "ipc/unix_socket.h"
#include "ipc/window_server.h"
#include "ipc/wire.h"
#include "ipc_fixture.h"
#include "win16/user.h"

namespace ipc_test {
namespace {

using win16::ipc::ReplyStatus;
using win16::ipc::Request;
using win16::ipc::RequestKind;
using win16::kernel::UniqueFd;

UniqueFd RawConnect(const std::string& path) {
    UniqueFd fd(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (connect(fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return {};
    return fd;
}

void SendRaw(const UniqueFd& fd, const std::vector<uint8_t>& bytes) {
    ASSERT_EQ(send(fd.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
}

// The other end closed it (within two seconds).
bool ClosedByPeer(const UniqueFd& fd) {
    const win16::ipc::Received r = win16::ipc::ReceivePacket(fd.Get(), 2000, 64);
    return r.status == win16::ipc::Received::Status::kEnded;
}

std::optional<win16::ipc::Reply> Exchange(const std::string& path, const Request& request) {
    UniqueFd fd = RawConnect(path);
    if (!fd.Valid()) return std::nullopt;
    SendRaw(fd, *win16::ipc::EncodeRequest(request));
    const win16::ipc::Received r = win16::ipc::ReceivePacket(fd.Get(), 2000, win16::ipc::kReplyBytes);
    if (r.status != win16::ipc::Received::Status::kPacket) return std::nullopt;
    return win16::ipc::DecodeReply(r.bytes.data(), r.bytes.size());
}

Request MessageRequest(RequestKind kind, UINT message, WPARAM wparam, int32_t lparam) {
    Request r;
    r.kind = kind;
    r.message = message;
    r.wparam = wparam;
    r.lparam = lparam;
    r.class_name = kPeerClass;
    return r;
}

class GuardTest : public PeerTest {
protected:
    void SetUp() override {
        PeerTest::SetUp();
        peer_ = StartPeer();
        path_ = ListenerOf(kPeerClass);
    }

    // The peer still answers, and reported nothing since the last check
    // but the note that follows (so nothing else reached its window).
    void ExpectUnharmed(int note) {
        const std::optional<win16::ipc::Reply> reply = Exchange(path_, MessageRequest(RequestKind::kSend, kPeerAnswer, 9, 9));
        ASSERT_TRUE(reply.has_value()) << "the peer no longer answers";
        EXPECT_EQ(reply->result, 9009);
        UniqueFd fd = RawConnect(path_);
        SendRaw(fd, *win16::ipc::EncodeRequest(MessageRequest(RequestKind::kPost, kPeerNote, note, 0)));
        EXPECT_EQ(peer_->NextLine(), "message 1224 " + std::to_string(note) + " 0");
    }

    std::unique_ptr<ChildProcess> peer_;
    std::string path_;
};

TEST_F(GuardTest, MalformedOversizedAndEmptyPacketsEndTheirConnection) {
    const std::vector<uint8_t> good = *win16::ipc::EncodeRequest(MessageRequest(RequestKind::kPost, kPeerNote, 1, 1));
    std::vector<uint8_t> bad_kind = good;
    bad_kind[6] = 9;
    std::vector<uint8_t> trailing = good;
    trailing.push_back('x');
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"unknown kind", bad_kind},
        {"a byte after the names", trailing},
        {"8 KiB", std::vector<uint8_t>(8192, 0x41)},
        {"empty", {}},
    };
    for (const auto& [what, bytes] : cases) {
        UniqueFd fd = RawConnect(path_);
        ASSERT_TRUE(fd.Valid());
        SendRaw(fd, bytes);
        EXPECT_TRUE(ClosedByPeer(fd)) << what;
    }
    ExpectUnharmed(1);
}

TEST_F(GuardTest, StalledConnectionsGiveWayAndHoldNothingUp) {
    std::vector<UniqueFd> stalled;
    for (size_t i = 0; i < win16::ipc::WindowServer::kMaxConnections + 8; ++i) {
        stalled.push_back(RawConnect(path_));
        ASSERT_TRUE(stalled.back().Valid());
    }
    ExpectUnharmed(1);
    EXPECT_TRUE(ClosedByPeer(stalled.front())) << "the oldest made room for newer ones";
    // Once idle past the limit, any new connection sweeps them away.
    usleep((win16::ipc::WindowServer::kIdleLimitMs + 200) * 1000);
    ExpectUnharmed(2);
    EXPECT_TRUE(ClosedByPeer(stalled.back()));
}

TEST_F(GuardTest, PointerCarryingMessagesAreRefused) {
    const int32_t address = 0x08048000;
    for (const UINT message : {WM_SETTEXT, WM_GETTEXT, WM_CREATE, WM_TIMER, WM_WINDOWPOSCHANGING, WM_DRAWITEM}) {
        const std::optional<win16::ipc::Reply> sent = Exchange(path_, MessageRequest(RequestKind::kSend, message, 0, address));
        ASSERT_TRUE(sent.has_value()) << message;
        EXPECT_EQ(sent->status, ReplyStatus::kRefused) << message;
        UniqueFd fd = RawConnect(path_);
        SendRaw(fd, *win16::ipc::EncodeRequest(MessageRequest(RequestKind::kPost, message, 0, address)));
    }
    const std::optional<win16::ipc::Reply> wide = Exchange(path_, MessageRequest(RequestKind::kSend, 0x10000, 0, 0));
    EXPECT_EQ(wide->status, ReplyStatus::kRefused) << "messages are 16 bits";
    ExpectUnharmed(1);

    // This side does not even try.
    const HWND hwnd = FindWindow(kPeerClass, NULL);
    char text[] = "x";
    EXPECT_FALSE(PostMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
    EXPECT_EQ(SendMessage(hwnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text)), 0);
    EXPECT_FALSE(PostMessage(hwnd, kPeerNote, 0, LPARAM{1} << 40)) << "an lParam wider than 32 bits is an address";
    EXPECT_FALSE(ShowWindow(hwnd, 77));
    ExpectUnharmed(2);
}

TEST_F(GuardTest, OnlyTheOfferedWindowOfTheListenersClassIsReached) {
    Request other_class = MessageRequest(RequestKind::kSend, kPeerAnswer, 1, 1);
    other_class.class_name = "SomethingElse";
    EXPECT_EQ(Exchange(path_, other_class)->status, ReplyStatus::kNoWindow);
    // A handle that is not its top-level window: the desktop, a stale one.
    for (const uint16_t hwnd : {0x0002, 0x0200, 0xFFFE}) {
        Request request = MessageRequest(RequestKind::kSend, kPeerAnswer, 1, 1);
        request.hwnd = hwnd;
        EXPECT_EQ(Exchange(path_, request)->status, ReplyStatus::kNoWindow) << hwnd;
    }
    ExpectUnharmed(1);
}

// The runtime directory shuts other users out; should a socket be reached
// anyway, the peer's credentials are checked. The child keeps root's file
// access (fsuid 0) but connects as uid 65534.
TEST_F(GuardTest, APeerOfAnotherUidIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    const std::vector<uint8_t> post = *win16::ipc::EncodeRequest(MessageRequest(RequestKind::kPost, kPeerNote, 66, 0));
    constexpr int kCannotChangeUid = 10;
    const pid_t child = fork();
    if (child == 0) {
        if (seteuid(65534) != 0) _exit(kCannotChangeUid);
        setfsuid(0);
        UniqueFd fd = RawConnect(path_);
        if (!fd.Valid()) _exit(11);
        send(fd.Get(), post.data(), post.size(), MSG_NOSIGNAL);
        _exit(ClosedByPeer(fd) ? 0 : 12);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotChangeUid) GTEST_SKIP() << "this root cannot change its uid";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;

    const pid_t outsider = fork();
    if (outsider == 0) {
        if (setuid(65534) != 0) _exit(10);
        _exit(RawConnect(path_).Valid() ? 13 : 0);
    }
    waitpid(outsider, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the directory let another user in";
    ExpectUnharmed(1);
}

}  // namespace
}  // namespace ipc_test
