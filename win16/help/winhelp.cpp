// WinHelp: starts the platform's help viewer on a help file and hands it
// requests; one viewer per program, for the file last asked for.
#include "help/winhelp.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include "help/help_file.h"
#include "help/viewer_process.h"
#include "kernel/dospath.h"
#include "kernel/installed_layout.h"
#include "kernel/module_state.h"
#include "user/windows/context.h"
#include "win16/user.h"

namespace win16::help {
namespace {

struct HelpSession {
    std::string file;  // the Unix path the viewer shows
    std::unique_ptr<ViewerProcess> viewer;
};

HelpSession& Session() {
    static HelpSession session;
    return session;
}

std::string ProgramFile() {
    if (const auto& module = kernel::RunningModule()) return module->unix_path;
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

std::optional<kernel::InstalledLayout> ProgramLayout() {
    return kernel::FindInstalledLayout(ProgramFile(), kernel::ModuleName());
}

// Beside the program in its build tree; among the installed program's
// helpers once installed.
std::optional<std::string> ViewerPath() {
    const std::string program = ProgramFile();
    const size_t slash = program.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    std::string viewer = program.substr(0, slash + 1) + kViewerName;
    if (access(viewer.c_str(), X_OK) == 0) return viewer;
    if (const auto layout = ProgramLayout()) return layout->Helper(kernel::ModuleName(), kViewerName);
    return std::nullopt;
}

// An installed program keeps its help in its data directory, not beside
// itself: PREFIX/share/<module>/ for a program in PREFIX/bin, then the
// data directories of $XDG_DATA_DIRS. A program that is not installed (its
// build tree, a copy) has only what lies beside it, whatever is installed.
std::optional<std::string> InstalledHelpFile(const std::string& wanted) {
    const std::optional<kernel::InstalledLayout> layout = ProgramLayout();
    if (!layout) return std::nullopt;
    const std::string name = wanted.substr(wanted.rfind('/') + 1);
    const std::string module = kernel::ModuleName();
    std::vector<std::string> directories{layout->data_directory};
    const char* xdg = std::getenv("XDG_DATA_DIRS");
    std::string list = xdg != nullptr && *xdg != '\0' ? xdg : "/usr/local/share:/usr/share";
    for (size_t start = 0; start <= list.size();) {
        const size_t end = std::min(list.find(':', start), list.size());
        if (end > start && list[start] == '/') directories.push_back(list.substr(start, end - start) + "/" + module);
        start = end + 1;
    }
    for (const std::string& directory : directories) {
        const std::string candidate = directory + "/" + name;
        if (ReadHelpFile(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> RequestFor(UINT command, DWORD data) {
    switch (command) {
        case HELP_INDEX: return std::string("index");
        case HELP_CONTEXT:
        case HELP_CONTEXTPOPUP: return "context " + std::to_string(data);
        default: return std::nullopt;
    }
}

bool EnsureViewer(const std::string& file) {
    HelpSession& session = Session();
    if (session.viewer && (!session.viewer->Running() || session.file != file)) session.viewer.reset();
    if (session.viewer) return true;
    const std::optional<std::string> viewer = ViewerPath();
    const std::optional<std::string> dos_file = dos::ToDosPath(file);
    if (!viewer || !dos_file) return false;
    // Opened by the user's own click or key, the viewer may take the keyboard.
    session.viewer = ViewerProcess::Start(*viewer, *dos_file, user::Screen().StartupId());
    session.file = file;
    return session.viewer != nullptr;
}

}  // namespace

std::optional<pid_t> RunningViewer() {
    HelpSession& session = Session();
    if (!session.viewer || !session.viewer->Running()) return std::nullopt;
    return session.viewer->Pid();
}

}  // namespace win16::help

using namespace win16::help;

// HELP_QUIT succeeds whether or not a viewer runs: afterwards none does.
BOOL WinHelp(HWND hwnd, LPCSTR lpszHelpFile, UINT fuCommand, DWORD dwData) {
    HelpSession& session = Session();
    if (fuCommand == HELP_QUIT) {
        if (session.viewer && session.viewer->Running()) session.viewer->Send("quit");
        session.viewer.reset();
        return TRUE;
    }
    const std::optional<std::string> request = RequestFor(fuCommand, dwData);
    if (!request || lpszHelpFile == nullptr) return FALSE;
    std::optional<std::string> file = win16::dos::ToUnixPath(lpszHelpFile);
    if (file && !ReadHelpFile(*file)) file = InstalledHelpFile(*file);
    if (!file) return FALSE;
    if (!EnsureViewer(*file)) return FALSE;
    if (!session.viewer->Send(*request)) {
        session.viewer.reset();
        return FALSE;
    }
    return TRUE;
}
