// Offers this program's windows to the user's other programs: one
// listening socket per class of its offered windows, made when the first
// such window appears and removed with the last, so that a listener's
// presence alone tells others that a window of the class runs, even while
// this program is busy and cannot answer.
//
// Every socket is an event source of the message loop: requests are read
// and carried out only where the program waits for its messages. A peer of
// another uid is closed at once; a malformed, oversized or empty packet
// ends its connection; a connection idle for a second gives way to newer
// ones, so a stalled peer holds nothing up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kernel/unique_fd.h"
#include "ipc/unix_socket.h"
#include "user/event_loop.h"

namespace win16::ipc {

using kernel::UniqueFd;

class WindowServer;

class ClassListener final : public user::EventSource {
public:
    ClassListener(WindowServer& server, UniqueFd fd, std::string path, std::string class_name);
    ~ClassListener() override;
    int Fd() const override { return fd_.Get(); }
    void Dispatch(short revents) override;

    const std::string& Path() const { return path_; }
    const std::string& ClassName() const { return class_name_; }

private:
    WindowServer& server_;
    UniqueFd fd_;
    std::string path_;
    std::string class_name_;
    std::optional<SocketIdentity> identity_;  // so that only our own file is removed
};

class PeerConnection final : public user::EventSource {
public:
    enum class State {
        kOpen,
        kBusy,     // carrying out a request that runs the program's code
        kClosing,  // to end once the request it is busy with is done
        kEnded,
    };

    PeerConnection(WindowServer& server, UniqueFd fd, std::string served_class, uint64_t now_ms);
    ~PeerConnection() override;
    int Fd() const override { return fd_.Get(); }
    void Dispatch(short revents) override;

    const std::string& ServedClass() const { return served_class_; }
    State GetState() const { return state_; }
    void SetState(State state) { state_ = state; }
    uint64_t LastActiveMs() const { return last_active_ms_; }
    void Touch(uint64_t now_ms) { last_active_ms_ = now_ms; }
    // Stops listening to it and closes it; the object stays until freed.
    void Close();

private:
    WindowServer& server_;
    UniqueFd fd_;
    std::string served_class_;
    uint64_t last_active_ms_;
    State state_ = State::kOpen;
};

class WindowServer {
public:
    static constexpr size_t kMaxConnections = 32;
    static constexpr uint64_t kIdleLimitMs = 1000;

    explicit WindowServer(std::string directory);
    ~WindowServer();
    WindowServer(const WindowServer&) = delete;
    WindowServer& operator=(const WindowServer&) = delete;

    // Listens for each class of the offered windows and for no other.
    void Sync();
    bool IsOwnListener(const std::string& path) const;

    // For the event sources.
    void Adopt(UniqueFd fd, const std::string& served_class);
    void Serve(PeerConnection& connection);

private:
    void ListenFor(const std::string& class_name);
    void StopListening(size_t index);
    void MakeRoom(uint64_t now_ms);
    void FreeEnded();

    std::string directory_;
    std::vector<std::unique_ptr<ClassListener>> listeners_;
    std::vector<std::unique_ptr<PeerConnection>> connections_;
};

}  // namespace win16::ipc
