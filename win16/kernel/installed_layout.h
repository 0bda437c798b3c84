// Where an installed program's companions lie.
//
// A program is installed when it runs as PREFIX/bin/<name> and
// PREFIX/share/<module> holds its data, the layout of `make install` and of
// the distributions' packages. Its helper programs then lie in
// PREFIX/libexec/<module> (or PREFIX/lib/<module>, the older custom). A
// program anywhere else, such as its build tree, is not installed: its
// companions lie beside it.
#pragma once

#include <optional>
#include <string>

namespace win16::kernel {

struct InstalledLayout {
    std::string prefix;          // the directory that holds bin/ and share/
    std::string data_directory;  // PREFIX/share/<module>

    // The helper program `name` of the module, when it is there and runnable.
    std::optional<std::string> Helper(const std::string& module, const std::string& name) const;
};

// The layout that the program file `program` (a Unix path) was installed
// in, or nothing when it was not installed.
std::optional<InstalledLayout> FindInstalledLayout(const std::string& program, const std::string& module);

}  // namespace win16::kernel
