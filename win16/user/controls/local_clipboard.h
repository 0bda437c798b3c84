// The clipboard of a program that shares it with nobody: headless runs and
// tests.
#pragma once

#include "user/controls/control_clipboard.h"

namespace win16::user {

class LocalClipboard final : public ClipboardStore {
public:
    void SetText(std::string cp932) override { text_ = std::move(cp932); }
    std::optional<std::string> Text() override { return text_; }

private:
    std::optional<std::string> text_;
};

}  // namespace win16::user
