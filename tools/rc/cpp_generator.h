// Writes the compiled resources as one C++ source file that registers them
// with the platform when the program starts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "compiled_resource.h"

namespace rc {

std::string GenerateCpp(const std::vector<CompiledResource>& resources, std::string_view script_name);

// Bytes as the inside of a C++ string literal. Every non-printable byte
// becomes a three-digit octal escape, so a following digit can never join it;
// '?' is escaped so that no trigraph appears.
void AppendLiteralBytes(std::string& out, std::string_view bytes);

}  // namespace rc
