// The Windows functions about the running module, its task and memory.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "kernel/dbcs.h"
#include "kernel/dospath.h"
#include "kernel/module.h"
#include "kernel/module_state.h"
#include "kernel/user_dirs.h"
#include "win16/kernel.h"

namespace {

// A module name as Windows compared them: the file name without directory
// and extension.
std::string_view ModuleNameOf(std::string_view name) {
    for (const char separator : {'\\', '/', ':'}) {
        const size_t at = win16::dbcs::FindLastChar(name, separator);
        if (at != std::string_view::npos) name.remove_prefix(at + 1);
    }
    const size_t dot = win16::dbcs::FindLastChar(name, '.');
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return name;
}

// Windows' convention for directory queries: the length copied, or the
// size needed (with the zero) when the buffer is too small; the buffer
// then still holds as much as fits.
UINT CopyPath(const std::string& path, LPSTR buffer, UINT size) {
    if (buffer != nullptr && size > 0) {
        const std::string_view fitted = win16::dbcs::CutToFit(path, size - 1);
        fitted.copy(buffer, fitted.size());
        buffer[fitted.size()] = '\0';
    }
    return path.size() < size ? static_cast<UINT>(path.size()) : static_cast<UINT>(path.size() + 1);
}

}  // namespace

HMODULE GetModuleHandle(LPCSTR lpszModuleName) {
    if (!win16::kernel::RunningModule()) return 0;
    if (lpszModuleName == nullptr) return win16::kAppInstance;
    const std::optional<std::string> own = win16::dos::ToDosPath(win16::kernel::RunningModule()->unix_path);
    if (!own) return 0;
    return win16::dbcs::EqualNoCase(ModuleNameOf(lpszModuleName), ModuleNameOf(*own)) ? win16::kAppInstance : 0;
}

int GetModuleFileName(HINSTANCE hInst, LPSTR lpszFileName, int cbFileName) {
    if (hInst != win16::kAppInstance || lpszFileName == nullptr || cbFileName <= 0) return 0;
    const auto& module = win16::kernel::RunningModule();
    const std::optional<std::string> path = module ? win16::dos::ToDosPath(module->unix_path) : std::nullopt;
    if (!path) {
        lpszFileName[0] = '\0';
        return 0;
    }
    const std::string_view fitted = win16::dbcs::CutToFit(*path, static_cast<size_t>(cbFileName) - 1);
    fitted.copy(lpszFileName, fitted.size());
    lpszFileName[fitted.size()] = '\0';
    return static_cast<int>(fitted.size());
}

UINT GetWindowsDirectory(LPSTR lpszSysPath, UINT cbSysPath) {
    const std::string dir = win16::kernel::UserConfigDirectory();
    if (!win16::kernel::MakeDirectories(dir, 0700)) return 0;
    const std::optional<std::string> dos = win16::dos::ToDosPath(dir);
    return dos ? CopyPath(*dos, lpszSysPath, cbSysPath) : 0;
}

// There is no shared system directory: the program's system files, if it
// had any, would live with its Windows directory.
UINT GetSystemDirectory(LPSTR lpszSysPath, UINT cbSysPath) { return GetWindowsDirectory(lpszSysPath, cbSysPath); }

HTASK GetCurrentTask(void) { return win16::kAppTask; }

DWORD GlobalCompact(DWORD dwMinFree) {
    malloc_trim(0);
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long page_size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page_size <= 0) return 0;
    const unsigned long long free_bytes = static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(page_size);
    return static_cast<DWORD>(std::min<unsigned long long>(free_bytes, 0xFFFFFFFFull));
}
