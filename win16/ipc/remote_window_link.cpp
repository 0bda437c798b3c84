#include "ipc/remote_window_link.h"

#include <optional>
#include <string_view>

namespace win16::ipc {
namespace {

std::optional<std::string_view> Text(LPCSTR text) {
    if (text == nullptr) return std::nullopt;
    return std::string_view(text);
}

}  // namespace

RemoteWindowLink::RemoteWindowLink(const std::string& directory, WindowServer& server)
    : server_(server), client_(directory, [&server](const std::string& path) { return server.IsOwnListener(path); }) {}

HWND RemoteWindowLink::Find(LPCSTR class_name, LPCSTR title) {
    // An atom names a class of this program only.
    if (class_name != nullptr && IS_INTRESOURCE(class_name)) return 0;
    const std::optional<RemoteWindow> found = client_.Find(Text(class_name), Text(title));
    return found ? proxies_.HandleFor(*found) : 0;
}

bool RemoteWindowLink::Owns(HWND hwnd) {
    const RemoteWindow* window = proxies_.Find(hwnd);
    if (window == nullptr) return false;
    if (client_.Alive(*window)) return true;
    proxies_.Forget(hwnd);
    return false;
}

BOOL RemoteWindowLink::Post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const RemoteWindow* window = proxies_.Find(hwnd);
    if (window == nullptr) return FALSE;
    const Delivery delivery = client_.Post(*window, msg, wParam, lParam);
    ForgetIfGone(hwnd, delivery);
    return delivery == Delivery::kDone ? TRUE : FALSE;
}

LRESULT RemoteWindowLink::Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const RemoteWindow* window = proxies_.Find(hwnd);
    if (window == nullptr) return 0;
    const Answer answer = client_.Send(*window, msg, wParam, lParam);
    ForgetIfGone(hwnd, answer.delivery);
    return answer.delivery == Delivery::kDone ? static_cast<LRESULT>(answer.result) : 0;
}

BOOL RemoteWindowLink::Show(HWND hwnd, int command) {
    const RemoteWindow* window = proxies_.Find(hwnd);
    if (window == nullptr) return FALSE;
    const Answer answer = client_.Show(*window, command);
    ForgetIfGone(hwnd, answer.delivery);
    return answer.delivery == Delivery::kDone && answer.result != 0 ? TRUE : FALSE;
}

void RemoteWindowLink::ForgetIfGone(HWND hwnd, Delivery delivery) {
    if (delivery == Delivery::kNoWindow) proxies_.Forget(hwnd);
}

}  // namespace win16::ipc
