// win16rc: compiles a Windows resource script into a C++ source file that
// carries every resource and registers them with the platform.
//
//   win16rc INPUT.rc -o OUTPUT.cpp
#include <cstdio>
#include <string>

#include "cpp_generator.h"
#include "output_file.h"
#include "script_compiler.h"

namespace {

constexpr int kFaultyScript = 1;
constexpr int kBadUsage = 2;

struct Arguments {
    std::string input;
    std::string output;
};

bool ParseArguments(int argc, char** argv, Arguments& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc) args.output = argv[++i];
        else if (!arg.empty() && arg[0] != '-' && args.input.empty()) args.input = arg;
        else return false;
    }
    return !args.input.empty() && !args.output.empty();
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!ParseArguments(argc, argv, args)) {
        std::fprintf(stderr, "usage: win16rc INPUT.rc -o OUTPUT.cpp\n");
        return kBadUsage;
    }
    std::string code;
    try {
        rc::DiskFileReader files;
        code = rc::GenerateCpp(rc::CompileScript(files, args.input), BaseName(args.input));
    } catch (const rc::CompileError& e) {
        std::fprintf(stderr, "%s\n", e.Format().c_str());
        return kFaultyScript;
    }
    const std::string failure = rc::WriteFileAtomically(args.output, code);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s: error: cannot write the output: %s\n", args.output.c_str(), failure.c_str());
        return kFaultyScript;
    }
    return 0;
}
