// FindWindow, PostMessage, SendMessage, ShowWindow and IsWindow on the
// window of another process of the same user.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <algorithm>
#include <cstring>

#include "ipc_fixture.h"
#include "kernel/cp932.h"
#include "win16/user.h"

namespace ipc_test {
namespace {

bool Exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// A socket file as a program that crashed leaves it: bound, nobody listening.
void LeaveStaleSocket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
    close(fd);
    ASSERT_TRUE(Exists(path));
}

TEST_F(PeerTest, PostSendAndShowReachAWindowFoundByClass) {
    auto peer = StartPeer();
    const HWND hwnd = FindWindow("ipcpeer", NULL);  // class names ignore ASCII case
    ASSERT_NE(hwnd, 0);
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(FindWindow(kPeerClass, NULL), hwnd) << "the same window keeps its handle";

    EXPECT_TRUE(PostMessage(hwnd, kPeerNote, 7, -3));
    EXPECT_EQ(peer->NextLine(), "message 1224 7 -3");
    EXPECT_TRUE(PostMessage(hwnd, WM_COMMAND, 2304, 0));
    EXPECT_EQ(peer->NextLine(), "command 2304 0");

    EXPECT_EQ(SendMessage(hwnd, kPeerAnswer, 4, 2), 4002);

    EXPECT_FALSE(ShowWindow(hwnd, SW_SHOWMINIMIZED)) << "it was hidden before";
    EXPECT_EQ(peer->NextLine(), "size 1") << "minimized";
    EXPECT_TRUE(ShowWindow(hwnd, SW_SHOWMINIMIZED)) << "and visible now";
}

TEST_F(PeerTest, FindingByTitleAsksThePeer) {
    auto peer = StartPeer();
    const HWND by_title = FindWindow(kPeerClass, "Peer");
    EXPECT_NE(by_title, 0);
    EXPECT_EQ(FindWindow(NULL, "Peer"), by_title) << "any class, that title: the same window, the same handle";
    EXPECT_EQ(FindWindow(kPeerClass, "Other"), 0);
    EXPECT_EQ(FindWindow("NoSuchClass", NULL), 0);
    EXPECT_EQ(SendMessage(by_title, kPeerAnswer, 1, 1), 1001);
}

TEST_F(PeerTest, AClassNameInJapaneseIsFound) {
    auto peer = StartPeer({"時計ｸﾛｯｸ"});
    const std::optional<std::string> name = win16::cp932::FromUtf8("時計ｸﾛｯｸ");
    ASSERT_TRUE(name);
    const HWND hwnd = FindWindow(name->c_str(), NULL);
    ASSERT_NE(hwnd, 0);
    EXPECT_EQ(SendMessage(hwnd, kPeerAnswer, 3, 0), 3000);
}

TEST_F(PeerTest, AWindowGoneIsNoWindowAndItsSocketGoesWithIt) {
    auto peer = StartPeer();
    const HWND hwnd = FindWindow(kPeerClass, NULL);
    ASSERT_NE(hwnd, 0);
    ASSERT_TRUE(Exists(ListenerOf(kPeerClass)));
    EXPECT_TRUE(PostMessage(hwnd, kPeerQuit, 0, 0));
    EXPECT_EQ(peer->Wait(), 0);
    EXPECT_FALSE(Exists(ListenerOf(kPeerClass)));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(PostMessage(hwnd, kPeerNote, 0, 0));
    EXPECT_EQ(SendMessage(hwnd, kPeerAnswer, 1, 1), 0);
    EXPECT_EQ(FindWindow(kPeerClass, NULL), 0);
}

TEST_F(PeerTest, AKilledPeerLeavesNothingThatAnswers) {
    auto peer = StartPeer();
    const HWND hwnd = FindWindow(kPeerClass, NULL);
    ASSERT_NE(hwnd, 0);
    peer->Signal(SIGKILL);
    peer->Wait();
    ASSERT_TRUE(Exists(ListenerOf(kPeerClass))) << "a killed program cannot remove its socket";
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(FindWindow(kPeerClass, NULL), 0);
    EXPECT_FALSE(Exists(ListenerOf(kPeerClass))) << "the stale socket is removed";
}

TEST_F(PeerTest, AStaleSocketIsRemovedOrTakenOver) {
    const std::string path = ListenerOf("Gone");
    LeaveStaleSocket(path);
    EXPECT_EQ(FindWindow("Gone", NULL), 0);
    EXPECT_FALSE(Exists(path));

    // A new program of the class takes the place of a dead one.
    LeaveStaleSocket(ListenerOf(kPeerClass));
    auto peer = StartPeer();
    const HWND hwnd = FindWindow(kPeerClass, NULL);
    ASSERT_NE(hwnd, 0);
    EXPECT_EQ(SendMessage(hwnd, kPeerAnswer, 2, 5), 2005);
}

TEST_F(PeerTest, ABusyPeerIsFoundAndPostedToAtOnceAndSentToAfterwards) {
    auto peer = StartPeer();
    const HWND hwnd = FindWindow(kPeerClass, NULL);
    ASSERT_TRUE(PostMessage(hwnd, kPeerBusy, 0, 800));
    ASSERT_EQ(peer->NextLine(), "begin");
    // Neither finding it nor posting to it waits for the peer.
    EXPECT_EQ(FindWindow(kPeerClass, NULL), hwnd);
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_TRUE(PostMessage(hwnd, kPeerNote, 1, 2));
    // A send waits, and is carried out between the peer's messages, never
    // inside the one it is busy with.
    EXPECT_EQ(SendMessage(hwnd, kPeerReport, 0, 0), 1);
    EXPECT_EQ(peer->NextLine(), "end");
    std::vector<std::string> after{peer->NextLine().value_or(""), peer->NextLine().value_or("")};
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, (std::vector<std::string>{"message 1224 1 2", "report"}));
}

TEST_F(PeerTest, ASecondStartShowsTheRunningOneMinimized) {
    auto first = StartPeer();
    ChildProcess second(IPC_PEER, {kPeerClass}, runtime_.Path());
    EXPECT_EQ(second.NextLine(), "previous shown");
    EXPECT_EQ(second.Wait(), 0);
    EXPECT_EQ(first->NextLine(), "size 1");
}

}  // namespace
}  // namespace ipc_test
