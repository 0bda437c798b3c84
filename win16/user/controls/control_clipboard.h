// The clipboard's text, as the edit controls cut, copy and paste it (code
// page 932). A presentation backend that shares it with other programs (the
// X selection) installs a store of its own; without one it stays within
// the process.
#pragma once

#include <optional>
#include <string>

namespace win16::user {

class ClipboardStore {
public:
    virtual ~ClipboardStore() = default;
    virtual void SetText(std::string cp932) = 0;
    // None when the clipboard holds no text.
    virtual std::optional<std::string> Text() = 0;
};

ClipboardStore& Clipboard();

}  // namespace win16::user
