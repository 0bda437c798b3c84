// helpc SOURCE -o OUTPUT: compiles a help source into the help file the
// viewer reads. Errors go to standard error as SOURCE:LINE: message, and
// nothing is written then.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>

#include "help_source.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: helpc SOURCE -o OUTPUT\n");
    return 2;
}

bool WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::string(argv[2]) != "-o") return Usage();
    const std::string source_path = argv[1];
    const std::string output_path = argv[3];
    std::ifstream in(source_path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", source_path.c_str());
        return 1;
    }
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto compiled = helpc::CompileHelpSource(source);
    if (const auto* error = std::get_if<helpc::SourceError>(&compiled)) {
        std::fprintf(stderr, "%s:%d: %s\n", source_path.c_str(), error->line, error->message.c_str());
        return 1;
    }
    if (!WriteAll(output_path, win16::help::EncodeHelpFile(std::get<win16::help::HelpFile>(compiled)))) {
        std::fprintf(stderr, "%s: cannot be written\n", output_path.c_str());
        return 1;
    }
    return 0;
}
