// Carries out another program's request on this program's windows.
#pragma once

#include <optional>
#include <string_view>

#include "ipc/wire.h"

namespace win16::ipc {

// `served_class` is the class whose listener the request came through; a
// request reaches only an offered window of that class. A post is queued
// and has no reply; a send or a show runs here, at once, so it is to be
// called only where the program waits for its messages.
std::optional<Reply> CarryOut(const Request& request, std::string_view served_class);

}  // namespace win16::ipc
