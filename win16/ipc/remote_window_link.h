// USER's way to other programs' windows: FindWindow, PostMessage,
// SendMessage, ShowWindow and IsWindow on a window that this program does
// not have end up here, and so does the news that this program's own
// top-level windows changed.
#pragma once

#include <string>

#include "ipc/proxy_table.h"
#include "ipc/window_client.h"
#include "ipc/window_server.h"
#include "user/windows/remote_windows.h"

namespace win16::ipc {

class RemoteWindowLink final : public user::RemoteWindows {
public:
    // `server` offers this program's own windows from the same directory.
    RemoteWindowLink(const std::string& directory, WindowServer& server);

    HWND Find(LPCSTR class_name, LPCSTR title) override;
    // Known, and its program still listens; a window found gone is forgotten.
    bool Owns(HWND hwnd) override;
    BOOL Post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL Show(HWND hwnd, int command) override;
    void OwnTopLevelChanged() override { server_.Sync(); }

private:
    // Forgets the window when its program is gone.
    void ForgetIfGone(HWND hwnd, Delivery delivery);

    WindowServer& server_;
    WindowClient client_;
    ProxyTable proxies_;
};

}  // namespace win16::ipc
