// This test process as a program of the platform, linked to the peer's
// runtime directory, and the peer started beside it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ipc/desktop_session.h"
#include "ipc/listener_path.h"
#include "peer_messages.h"
#include "peer_process.h"
#include "user/windows/user_system.h"

namespace ipc_test {

// The peer's module name, whose runtime directory holds its sockets.
inline constexpr const char* kPeerModule = "ipc_peer";
inline constexpr const char* kPeerClass = "IpcPeer";

class PeerTest : public ::testing::Test {
protected:
    void SetUp() override {
        win16::user::StartUser();
        win16::ipc::StartDesktopSession(kPeerModule, "headless");
    }
    void TearDown() override {
        win16::ipc::StopDesktopSession();
        win16::user::StopUser();
    }

    // Starts the peer and waits until its window is there.
    std::unique_ptr<ChildProcess> StartPeer(const std::vector<std::string>& args = {kPeerClass}) {
        auto peer = std::make_unique<ChildProcess>(IPC_PEER, args, runtime_.Path());
        const std::optional<std::string> ready = peer->NextLine();
        EXPECT_TRUE(ready && ready->starts_with("ready ")) << "the peer did not start";
        return peer;
    }

    std::string ListenerOf(const std::string& class_name) const {
        return win16::ipc::ListenerPath(runtime_.ModuleDir(kPeerModule), class_name);
    }

    RuntimeDir runtime_;
};

}  // namespace ipc_test
