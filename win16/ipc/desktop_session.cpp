#include "ipc/desktop_session.h"

#include <memory>
#include <optional>

#include "ipc/remote_window_link.h"
#include "ipc/window_server.h"
#include "kernel/module_state.h"

namespace win16::ipc {
namespace {

class DesktopSession {
public:
    explicit DesktopSession(const std::optional<std::string>& directory) {
        if (!directory) return;
        server_.emplace(*directory);
        link_.emplace(*directory, *server_);
        user::SetRemoteWindows(&*link_);
        server_->Sync();
    }
    ~DesktopSession() {
        if (link_) user::SetRemoteWindows(nullptr);
    }
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

private:
    std::optional<WindowServer> server_;
    std::optional<RemoteWindowLink> link_;
};

std::unique_ptr<DesktopSession>& Current() {
    static std::unique_ptr<DesktopSession> session;
    return session;
}

}  // namespace

void StartDesktopSession(const std::string& module_name, const std::string& scope) {
    Current().reset();
    Current() = std::make_unique<DesktopSession>(kernel::RuntimeDirectory(module_name, scope));
}

void StopDesktopSession() { Current().reset(); }

}  // namespace win16::ipc
