#include "user/control_clipboard.h"

#include "backend/headless/local_clipboard.h"

namespace win16::user {
namespace {

std::unique_ptr<ClipboardStore>& Store() {
    static std::unique_ptr<ClipboardStore> store = std::make_unique<headless::LocalClipboard>();
    return store;
}

}  // namespace

ClipboardStore& Clipboard() { return *Store(); }

void SetClipboardStore(std::unique_ptr<ClipboardStore> store) {
    Store() = store ? std::move(store) : std::make_unique<headless::LocalClipboard>();
}

}  // namespace win16::user
