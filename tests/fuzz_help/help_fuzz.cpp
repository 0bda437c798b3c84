// Fuzzes the help file two ways at once. As bytes: a file that decodes must
// encode to the very same bytes. As a source: compiling never fails other
// than with a SourceError, and what compiles survives the trip through the
// file format unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <variant>

#include "help/help_file.h"
#include "help_source.h"

namespace {

using win16::help::HelpFile;

bool Same(const HelpFile& a, const HelpFile& b) {
    return win16::help::EncodeHelpFile(a) == win16::help::EncodeHelpFile(b);
}

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    if (const std::optional<HelpFile> decoded = win16::help::DecodeHelpFile(bytes)) {
        const std::vector<uint8_t> again = win16::help::EncodeHelpFile(*decoded);
        Check(std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()));
    }
    const auto compiled = helpc::CompileHelpSource(std::string_view(reinterpret_cast<const char*>(data), size));
    if (const auto* file = std::get_if<HelpFile>(&compiled)) {
        const std::optional<HelpFile> back = win16::help::DecodeHelpFile(win16::help::EncodeHelpFile(*file));
        Check(back && Same(*back, *file));
    } else {
        Check(std::get<helpc::SourceError>(compiled).line >= 1);
    }
    return 0;
}
