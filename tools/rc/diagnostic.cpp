#include "diagnostic.h"

namespace rc {

std::string CompileError::Format() const {
    std::string out = where_.FileName();
    if (where_.line > 0) out += ":" + std::to_string(where_.line);
    out += ": error: ";
    out += what();
    return out;
}

}  // namespace rc
