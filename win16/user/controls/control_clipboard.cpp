#include "user/controls/control_clipboard.h"

#include "backend/headless/local_clipboard.h"

namespace win16::user {

ClipboardStore& Clipboard() {
    static headless::LocalClipboard store;
    return store;
}

}  // namespace win16::user
