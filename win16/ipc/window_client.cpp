#include "ipc/window_client.h"

#include <limits>

#include "ipc/listener_path.h"
#include "ipc/message_policy.h"
#include "kernel/dbcs.h"

namespace win16::ipc {
namespace {

bool FitsInLparam(LPARAM value) {
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

Request MessageRequest(RequestKind kind, const RemoteWindow& window, UINT message, WPARAM wparam, LPARAM lparam) {
    Request request;
    request.kind = kind;
    request.hwnd = window.hwnd;
    request.message = message;
    request.wparam = wparam;
    request.lparam = static_cast<int32_t>(lparam);
    request.class_name = window.class_name;
    return request;
}

Delivery DeliveryOf(ReplyStatus status) {
    switch (status) {
        case ReplyStatus::kDone: return Delivery::kDone;
        case ReplyStatus::kNoWindow: return Delivery::kNoWindow;
        case ReplyStatus::kRefused: return Delivery::kRefused;
    }
    return Delivery::kRefused;
}

bool Transmit(int fd, const Request& request) {
    const std::optional<std::vector<uint8_t>> packet = EncodeRequest(request);
    return packet && SendPacket(fd, *packet);
}

std::optional<Reply> AwaitReply(int fd) {
    const Received received = ReceivePacket(fd, kReplyTimeoutMs, kReplyBytes);
    if (received.status != Received::Status::kPacket) return std::nullopt;
    return DecodeReply(received.bytes.data(), received.bytes.size());
}

}  // namespace

bool SameWindow(const RemoteWindow& a, const RemoteWindow& b) {
    return a.socket_path == b.socket_path && a.listener == b.listener && a.hwnd == b.hwnd &&
           dbcs::EqualNoCase(a.class_name, b.class_name);
}

WindowClient::WindowClient(std::string directory, std::function<bool(const std::string&)> is_own)
    : directory_(std::move(directory)), is_own_(std::move(is_own)) {}

std::optional<RemoteWindow> WindowClient::Find(std::optional<std::string_view> class_name,
                                               std::optional<std::string_view> title) const {
    if (class_name) {
        const std::string path = ListenerPath(directory_, *class_name);
        if (is_own_ && is_own_(path)) return std::nullopt;
        if (title) return Ask(path, *class_name, title);
        Connected connected = ConnectTo(path);
        const std::optional<SocketIdentity> identity = OwnSocketAt(path);
        if (connected.outcome != ConnectOutcome::kConnected || !identity) return std::nullopt;
        return RemoteWindow{path, *identity, std::string(*class_name), 0};
    }
    for (const std::string& path : ListenerPaths(directory_)) {
        if (is_own_ && is_own_(path)) continue;
        if (std::optional<RemoteWindow> found = Ask(path, {}, title)) return found;
    }
    return std::nullopt;
}

std::optional<RemoteWindow> WindowClient::Ask(const std::string& path, std::string_view class_name,
                                              std::optional<std::string_view> title) const {
    RemoteWindow listener{path, {}, std::string(class_name), 0};
    Connected connected = ConnectTo(path);
    const std::optional<SocketIdentity> identity = OwnSocketAt(path);
    if (connected.outcome != ConnectOutcome::kConnected || !identity) return std::nullopt;
    listener.listener = *identity;
    Request request;
    request.kind = RequestKind::kFind;
    request.class_name = listener.class_name;
    if (title) request.title = std::string(*title);
    if (!Transmit(connected.fd.Get(), request)) return std::nullopt;
    const std::optional<Reply> reply = AwaitReply(connected.fd.Get());
    if (!reply || reply->status != ReplyStatus::kDone || reply->result <= 0 || reply->result > 0xFFFF) return std::nullopt;
    // The handle alone names it from now on, however it was looked for.
    listener.hwnd = static_cast<uint16_t>(reply->result);
    listener.class_name.clear();
    return listener;
}

std::optional<UniqueFd> WindowClient::Reach(const RemoteWindow& window, Delivery& failure) const {
    Connected connected = ConnectTo(window.socket_path);
    if (connected.outcome != ConnectOutcome::kConnected) {
        failure = connected.outcome == ConnectOutcome::kNobody ? Delivery::kNoWindow : Delivery::kNoAnswer;
        return std::nullopt;
    }
    // Another program that has since taken the same path is not the window.
    if (OwnSocketAt(window.socket_path) != window.listener) {
        failure = Delivery::kNoWindow;
        return std::nullopt;
    }
    return std::move(connected.fd);
}

Delivery WindowClient::Post(const RemoteWindow& window, UINT message, WPARAM wparam, LPARAM lparam) const {
    if (!MayComeFromAnotherProgram(message) || !FitsInLparam(lparam)) return Delivery::kRefused;
    Delivery failure = Delivery::kNoAnswer;
    const std::optional<UniqueFd> fd = Reach(window, failure);
    if (!fd) return failure;
    return Transmit(fd->Get(), MessageRequest(RequestKind::kPost, window, message, wparam, lparam)) ? Delivery::kDone
                                                                                                   : Delivery::kNoAnswer;
}

Answer WindowClient::Send(const RemoteWindow& window, UINT message, WPARAM wparam, LPARAM lparam) const {
    if (!MayComeFromAnotherProgram(message) || !FitsInLparam(lparam)) return Answer{Delivery::kRefused, 0};
    return Exchange(window, MessageRequest(RequestKind::kSend, window, message, wparam, lparam));
}

Answer WindowClient::Show(const RemoteWindow& window, int command) const {
    if (!IsShowCommand(command)) return Answer{Delivery::kRefused, 0};
    return Exchange(window, MessageRequest(RequestKind::kShow, window, 0, static_cast<WPARAM>(command), 0));
}

Answer WindowClient::Exchange(const RemoteWindow& window, const Request& request) const {
    Delivery failure = Delivery::kNoAnswer;
    const std::optional<UniqueFd> fd = Reach(window, failure);
    if (!fd) return Answer{failure, 0};
    if (!Transmit(fd->Get(), request)) return Answer{Delivery::kNoAnswer, 0};
    const std::optional<Reply> reply = AwaitReply(fd->Get());
    if (!reply) return Answer{Delivery::kNoAnswer, 0};
    return Answer{DeliveryOf(reply->status), reply->result};
}

bool WindowClient::Alive(const RemoteWindow& window) const {
    Delivery failure = Delivery::kNoAnswer;
    return Reach(window, failure).has_value();
}

}  // namespace win16::ipc
