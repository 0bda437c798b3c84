/*
 * Copies text into a caller's buffer, cut to fit and terminated.
 */
#include "user/frame/text.h"

#include <cstring>

#include "kernel/dbcs.h"

namespace win16::user {

int CopyToBuffer(std::string_view text, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    // One byte is kept for the terminator: size 5 takes at most 4.
    const std::string_view fitted = dbcs::CutToFit(text, static_cast<size_t>(size - 1));
    std::memcpy(buffer, fitted.data(), fitted.size());
    buffer[fitted.size()] = '\0';
    return static_cast<int>(fitted.size());
}

}  // namespace win16::user
