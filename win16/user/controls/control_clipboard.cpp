/*
 * Gives the process one clipboard store, created on first use.
 */
#include "user/controls/control_clipboard.h"

#include "user/controls/local_clipboard.h"

namespace win16::user {

ClipboardStore& Clipboard() {
    static LocalClipboard store;
    return store;
}

}  // namespace win16::user
