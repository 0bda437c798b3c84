// Where the compiler gets the script, its headers and its data files from.
// The fuzzer and the tests give it files from memory; win16rc reads the disk.
#pragma once

#include <optional>
#include <string>

namespace rc {

class FileReader {
public:
    virtual ~FileReader() = default;
    // The whole file, or nothing when it cannot be read as a regular file.
    virtual std::optional<std::string> Read(const std::string& path) = 0;
};

class DiskFileReader final : public FileReader {
public:
    std::optional<std::string> Read(const std::string& path) override;
};

// `name` as written in a file (forward or backslashes) relative to the
// directory of the file `from`.
std::string ResolveRelativeTo(const std::string& from, const std::string& name);

}  // namespace rc
