// Compiles a resource script into its resources.
#pragma once

#include <string>
#include <vector>

#include "compiled_resource.h"
#include "file_reader.h"

namespace rc {

// Every resource of the script at `path`, in the order written (string
// blocks last). Throws CompileError at the first fault.
std::vector<CompiledResource> CompileScript(FileReader& files, const std::string& path);

}  // namespace rc
