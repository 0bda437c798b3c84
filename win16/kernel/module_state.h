// The program that this process runs, as the platform's main() or a test
// harness announces it.
#pragma once

#include <optional>
#include <string>

namespace win16::kernel {

struct ModuleInfo {
    std::string unix_path;  // the program file
};

// Starts a module: its file name answers GetModuleHandle and
// GetModuleFileName, its directory decides where profile files are
// redirected, and the count of live callback instances starts at zero.
void StartModule(const ModuleInfo& module);
// Ends it: drops the instance claim and the cached profile files.
void StopModule();

// The running module, if one was started.
const std::optional<ModuleInfo>& RunningModule();

// The module name: the program file's name without its extension (the
// running module's, else this process's executable's).
std::string ModuleName();

// True when this process is the first of its user to run `module_name` in
// a display scope (kernel/display_scope.h): it then holds a lock in that
// scope's runtime directory until StopModule. False when another live
// process holds it. Where no lock can be made at all, the program is let
// run (true).
bool ClaimInstance(const std::string& module_name, const std::string& scope);

// Whether a module name can stand as a file name in a directory: not empty,
// no '/', no leading '.' (so neither "." nor ".."), at most
// kMaxModuleNameBytes.
constexpr size_t kMaxModuleNameBytes = 64;
bool IsPlainModuleName(const std::string& name);

// The per-user runtime directory of a module in one display scope:
// <scope> in $XDG_RUNTIME_DIR/<module>. Where that cannot be the user's own
// (no XDG_RUNTIME_DIR, a file, a directory nobody can write, a path too
// long for a socket address, or <module> made first by another user),
// /tmp/<module>-<uid> serves, and where that one is taken too,
// ~/.cache/<module>/runtime; standard error says so once. Each is made with
// mode 0700 when missing. Empty for a module name or scope that is not
// plain, or when no directory of the user's own can be made.
std::optional<std::string> RuntimeDirectory(const std::string& module_name, const std::string& scope);

}  // namespace win16::kernel
