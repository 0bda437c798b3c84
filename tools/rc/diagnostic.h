// Faults in a resource script, reported as "file:line: error: message".
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace rc {

struct SourceLocation {
    std::shared_ptr<const std::string> file;  // shared by every token of one file
    int line = 0;                             // 0 when the fault is the file as a whole

    std::string FileName() const { return file ? *file : std::string("<script>"); }
};

// Thrown at the first fault: the script's author fixes one thing at a time,
// and nothing half-compiled is ever written.
class CompileError : public std::runtime_error {
public:
    CompileError(SourceLocation where, const std::string& message)
        : std::runtime_error(message), where_(std::move(where)) {}

    const SourceLocation& where() const { return where_; }
    std::string Format() const;

private:
    SourceLocation where_;
};

}  // namespace rc
