#include "ipc/request_handler.h"

#include "ipc/message_policy.h"
#include "ipc/offered_windows.h"
#include "kernel/dbcs.h"
#include "win16/user.h"

namespace win16::ipc {
namespace {

HWND TargetOf(const Request& request, std::string_view served_class) {
    if (!request.class_name.empty() && !dbcs::EqualNoCase(request.class_name, served_class)) return 0;
    const std::string* title = request.title ? &*request.title : nullptr;
    return OfferedWindow(served_class, title, request.hwnd);
}

Reply Done(int64_t result) { return Reply{ReplyStatus::kDone, result}; }

}  // namespace

std::optional<Reply> CarryOut(const Request& request, std::string_view served_class) {
    const HWND target = TargetOf(request, served_class);
    const bool integers_only = MayComeFromAnotherProgram(request.message);
    const WPARAM wparam = request.wparam;
    const LPARAM lparam = request.lparam;
    switch (request.kind) {
        case RequestKind::kFind:
            if (target == 0) return Reply{ReplyStatus::kNoWindow, 0};
            return Done(target);
        case RequestKind::kPost:
            if (target != 0 && integers_only) PostMessage(target, request.message, wparam, lparam);
            return std::nullopt;
        case RequestKind::kSend:
            if (target == 0) return Reply{ReplyStatus::kNoWindow, 0};
            if (!integers_only) return Reply{ReplyStatus::kRefused, 0};
            return Done(SendMessage(target, request.message, wparam, lparam));
        case RequestKind::kShow:
            if (target == 0) return Reply{ReplyStatus::kNoWindow, 0};
            if (!IsShowCommand(wparam)) return Reply{ReplyStatus::kRefused, 0};
            return Done(ShowWindow(target, wparam));
    }
    return std::nullopt;
}

}  // namespace win16::ipc
