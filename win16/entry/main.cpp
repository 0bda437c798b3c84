// The process entry point: plugs the host's libraries into the platform,
// starts its services from the environment, hands the command line to
// WinMain and stops them again.
#include <windows.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "atspi/accessibility_bridge.h"
#include "ipc/desktop_session.h"
#include "ipc/session_end.h"
#include "kernel/cp932.h"
#include "kernel/display_scope.h"
#include "kernel/module.h"
#include "kernel/module_state.h"
#include "kernel/time_source.h"
#include "mmsystem/sound_system.h"
#include "backend/host_libraries.h"
#include "backend/presentation_from_environment.h"
#include "user/windows/user_system.h"

namespace {

std::string ExecutablePath(const char* argv0) {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return argv0;
    return std::string(path, static_cast<size_t>(length));
}

// The arguments joined by blanks, as a Windows command line, in the
// program's own code page; an argument it cannot spell is left out.
std::string CommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; i++) {
        std::optional<std::string> argument = win16::cp932::FromUtf8(argv[i]);
        if (!argument) continue;
        if (!line.empty()) line += ' ';
        line += *argument;
    }
    return line;
}

bool OnPath(const std::string& directory) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    const std::string_view list(path);
    for (size_t start = 0; start <= list.size();) {
        const size_t end = std::min(list.find(':', start), list.size());
        if (list.substr(start, end - start) == directory) return true;
        start = end + 1;
    }
    return false;
}

// winmsg as the user can type it: by its name where it is on the PATH, else
// by its path beside this program (build/winmsg from the source tree).
std::string WinmsgCommand(const std::string& program) {
    const std::string directory = program.substr(0, program.rfind('/'));
    const std::string beside = directory + "/winmsg";
    if (OnPath(directory) || access(beside.c_str(), X_OK) != 0) return "winmsg";
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) return beside;
    const std::string here = std::string(cwd) + "/";
    if (directory + "/" == here) return "./winmsg";
    if (beside.compare(0, here.size(), here) == 0) return beside.substr(here.size());
    return beside;
}

// A start in a terminal that will show no window of its own says why, in
// one line; any other start says nothing.
void SayWhyNoWindowShows(bool second_copy, const std::string& program) {
    if (!isatty(STDERR_FILENO)) return;
    const std::string module = win16::kernel::ModuleName();
    const char* choice = std::getenv("NOZOS_DISPLAY");
    if (second_copy) {
        std::fprintf(stderr, "%s: already running on this display; this start hands over to that copy and ends\n",
                     module.c_str());
    } else if (!win16::kernel::WantedXDisplay() && (choice == nullptr || std::strcmp(choice, "none") != 0)) {
        std::fprintf(stderr, "%s: no X display (DISPLAY is not set), so it runs without windows; "
                     "\"%s --module %s post - WM_CLOSE\" ends it\n", module.c_str(), WinmsgCommand(program).c_str(),
                     module.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // First of all: a signal that comes while the rest starts up is kept
    // for the message loop, never the end of a program that has not saved.
    const win16::ipc::SessionEndSignals session_end;

    const int64_t fake_start_ms = win16::ParseLocalTimeMs(std::getenv("NOZOS_FAKE_TIME"));
    win16::RealTimeSource clock(fake_start_ms);
    win16::SetTimeSource(&clock);

    win16::kernel::StartModule({ExecutablePath(argv[0])});
    win16::PlugHostLibraries();
    if (win16::kernel::WantedXDisplay()) win16::LoadTextLibrariesAhead();
    win16::mmsystem::StartSound(win16::mmsystem::SoundConfigFromEnvironment());
    win16::user::StartUser({win16::user::PresentationFromEnvironment()});
    // Scoped as the presentation was chosen: each display has its own copy.
    const std::string scope = win16::kernel::DisplayScope(win16::kernel::WantedXDisplay());
    win16::ipc::StartDesktopSession(win16::kernel::ModuleName(), scope);

    const HINSTANCE previous = win16::kernel::ClaimInstance(win16::kernel::ModuleName(), scope) ? 0 : win16::kAppInstance;
    SayWhyNoWindowShows(previous != 0, ExecutablePath(argv[0]));
    // A screen reader reads the windows of a program on a screen.
    std::unique_ptr<win16::atspi::AccessibilityBridge> accessibility;
    if (win16::kernel::WantedXDisplay()) accessibility = win16::atspi::AccessibilityBridge::Start();
    std::string command_line = CommandLine(argc, argv);
    const int exit_code = WinMain(win16::kAppInstance, previous, command_line.data(), SW_SHOWNORMAL);
    accessibility.reset();

    win16::ipc::StopDesktopSession();
    win16::user::StopUser();
    win16::mmsystem::StopSound();
    win16::kernel::StopModule();
    win16::SetTimeSource(nullptr);
    return exit_code;
}
