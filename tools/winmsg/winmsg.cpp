// winmsg: posts or sends a window message to a window of another program
// of the platform, found by its class name, for scripts, cron and keyboard
// shortcuts.
//
//   winmsg [--module NAME] [--display NAME] post|send CLASS MESSAGE [WPARAM [LPARAM]]
//
// CLASS "-" stands for the module's main window, whatever its class (the
// first top-level window the module offers), for class names that cannot
// be typed.
//
// The window is sought among the programs on the same display as winmsg
// ($DISPLAY, or headless ones with NOZOS_DISPLAY=none or no DISPLAY), or on
// the display --display names ("none" for headless programs).
//
// Exit status: 0 delivered (send prints the result), 1 no such window or no
// answer, 2 usage.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ipc/message_policy.h"
#include "ipc/window_client.h"
#include "kernel/cp932.h"
#include "kernel/dbcs.h"
#include "kernel/display_scope.h"
#include "kernel/module_state.h"
#include "win16/user.h"

namespace {

constexpr const char* kDefaultModule = "nozos";
constexpr const char* kMainWindow = "-";

struct MessageName {
    const char* name;
    UINT value;
};

constexpr MessageName kMessageNames[] = {
    {"WM_NULL", WM_NULL},
    {"WM_CLOSE", WM_CLOSE},
    {"WM_QUERYENDSESSION", WM_QUERYENDSESSION},
    {"WM_QUIT", WM_QUIT},
    {"WM_QUERYOPEN", WM_QUERYOPEN},
    {"WM_ENDSESSION", WM_ENDSESSION},
    {"WM_SHOWWINDOW", WM_SHOWWINDOW},
    {"WM_TIMECHANGE", WM_TIMECHANGE},
    {"WM_KEYDOWN", WM_KEYDOWN},
    {"WM_KEYUP", WM_KEYUP},
    {"WM_CHAR", WM_CHAR},
    {"WM_COMMAND", WM_COMMAND},
    {"WM_SYSCOMMAND", WM_SYSCOMMAND},
    {"WM_LBUTTONDOWN", WM_LBUTTONDOWN},
    {"WM_LBUTTONUP", WM_LBUTTONUP},
    {"WM_LBUTTONDBLCLK", WM_LBUTTONDBLCLK},
    {"WM_RBUTTONDOWN", WM_RBUTTONDOWN},
    {"WM_RBUTTONUP", WM_RBUTTONUP},
    {"WM_RBUTTONDBLCLK", WM_RBUTTONDBLCLK},
    {"WM_USER", WM_USER},
    // Named only to be refused with a reason: they carry pointers.
    {"WM_SETTEXT", WM_SETTEXT},
    {"WM_GETTEXT", WM_GETTEXT},
    {"WM_TIMER", WM_TIMER},
};

enum ExitCode { kDelivered = 0, kNotDelivered = 1, kUsage = 2 };

struct Arguments {
    std::string module = kDefaultModule;
    std::optional<std::string> x_display = win16::kernel::WantedXDisplay();
    std::string verb;
    std::string class_utf8;
    std::string message;
    std::optional<std::string> wparam;
    std::optional<std::string> lparam;
};

void PrintUsage(FILE* out) {
    std::fprintf(out,
                 "usage: winmsg [--module NAME] [--display NAME] post|send CLASS MESSAGE [WPARAM [LPARAM]]\n"
                 "  CLASS     the window's class name (UTF-8), or - for the module's main window\n"
                 "  MESSAGE   a number (decimal or 0x hex) or a name: WM_CLOSE, WM_COMMAND, WM_USER+200, ...\n"
                 "  --module  the program whose windows to reach (default %s)\n"
                 "  --display the X display of that program (default $DISPLAY), \"none\" for one running headless\n",
                 kDefaultModule);
}

int UsageError(const std::string& why) {
    std::fprintf(stderr, "winmsg: %s\n", why.c_str());
    PrintUsage(stderr);
    return kUsage;
}

// A whole number within [low, high]: decimal (with a sign) or 0x hex.
std::optional<long long> Number(std::string_view text, long long low, long long high) {
    if (text.empty()) return std::nullopt;
    const std::string copy(text);
    const bool hex = copy.size() > 2 && copy[0] == '0' && (copy[1] == 'x' || copy[1] == 'X');
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(copy.c_str() + (hex ? 2 : 0), &end, hex ? 16 : 10);
    if (errno != 0 || end == copy.c_str() || *end != '\0' || (hex && copy[2] == '-')) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::optional<UINT> NamedMessage(std::string_view name) {
    for (const MessageName& entry : kMessageNames) {
        if (win16::dbcs::EqualNoCase(entry.name, name)) return entry.value;
    }
    return std::nullopt;
}

// A number, a name, or a name plus a number (WM_USER+200).
std::optional<UINT> ParseMessage(std::string_view text) {
    if (const std::optional<long long> value = Number(text, 0, 0xFFFF)) return static_cast<UINT>(*value);
    const size_t plus = text.find('+');
    const std::optional<UINT> base = NamedMessage(text.substr(0, plus));
    if (!base) return std::nullopt;
    if (plus == std::string_view::npos) return base;
    const std::optional<long long> offset = Number(text.substr(plus + 1), 0, 0xFFFF);
    if (!offset || *base + *offset > 0xFFFF) return std::nullopt;
    return static_cast<UINT>(*base + *offset);
}

std::optional<Arguments> ParseArguments(int argc, char** argv, std::string& error) {
    Arguments args;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--module" && i + 1 < argc) {
            args.module = argv[++i];
        } else if (arg.starts_with("--module=")) {
            args.module = std::string(arg.substr(9));
        } else if ((arg == "--display" && i + 1 < argc) || arg.starts_with("--display=")) {
            const std::string name = arg == "--display" ? argv[++i] : std::string(arg.substr(10));
            args.x_display = name == "none" ? std::nullopt : std::optional(name);
        } else if (arg.starts_with("--") && arg != "--") {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        } else {
            positional.emplace_back(arg);
        }
    }
    if (positional.size() < 3 || positional.size() > 5) {
        error = "expected a verb, a class and a message";
        return std::nullopt;
    }
    args.verb = positional[0];
    args.class_utf8 = positional[1];
    args.message = positional[2];
    if (positional.size() > 3) args.wparam = positional[3];
    if (positional.size() > 4) args.lparam = positional[4];
    if (!win16::kernel::IsPlainModuleName(args.module)) {
        error = "the module name \"" + args.module + "\" is not a plain file name";
        return std::nullopt;
    }
    if (args.verb != "post" && args.verb != "send") {
        error = "unknown verb \"" + args.verb + "\" (post or send)";
        return std::nullopt;
    }
    return args;
}

// How the messages name the window that was asked for.
std::string WindowName(const Arguments& args) {
    if (args.class_utf8 == kMainWindow) return "main window of " + args.module;
    return "window of class \"" + args.class_utf8 + "\"";
}

int NoWindow(const Arguments& args) {
    std::fprintf(stderr, "winmsg: no %s is running\n", WindowName(args).c_str());
    return kNotDelivered;
}

// `class_name` none: the module's main window.
int Deliver(const Arguments& args, const std::optional<std::string>& class_name, UINT message, WPARAM wparam,
            LPARAM lparam) {
    const std::optional<std::string> directory =
        win16::kernel::RuntimeDirectory(args.module, win16::kernel::DisplayScope(args.x_display));
    if (!directory) return NoWindow(args);
    const win16::ipc::WindowClient client(*directory);
    const std::optional<win16::ipc::RemoteWindow> window = client.Find(class_name, std::nullopt);
    if (!window) return NoWindow(args);
    using win16::ipc::Delivery;
    const win16::ipc::Answer answer = args.verb == "post"
                                          ? win16::ipc::Answer{client.Post(*window, message, wparam, lparam), 0}
                                          : client.Send(*window, message, wparam, lparam);
    switch (answer.delivery) {
        case Delivery::kDone:
            if (args.verb == "send") std::printf("%lld\n", static_cast<long long>(answer.result));
            return kDelivered;
        case Delivery::kNoWindow:
            return NoWindow(args);
        case Delivery::kRefused:
            std::fprintf(stderr, "winmsg: the %s refused message %u\n", WindowName(args).c_str(), message);
            return kNotDelivered;
        case Delivery::kNoAnswer:
            std::fprintf(stderr, "winmsg: the %s did not answer in time\n", WindowName(args).c_str());
            return kNotDelivered;
    }
    return kNotDelivered;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            PrintUsage(stdout);
            return kDelivered;
        }
    }
    std::string error;
    const std::optional<Arguments> args = ParseArguments(argc, argv, error);
    if (!args) return UsageError(error);
    const std::optional<std::string> class_name =
        args->class_utf8 == kMainWindow ? std::optional<std::string>("") : win16::cp932::FromUtf8(args->class_utf8);
    if (!class_name || (class_name->empty() && args->class_utf8 != kMainWindow) ||
        class_name->size() > win16::ipc::kMaxNameBytes) {
        return UsageError("the class name \"" + args->class_utf8 + "\" is not one code page 932 can spell in 256 bytes");
    }
    const std::optional<UINT> message = ParseMessage(args->message);
    if (!message) return UsageError("unknown message \"" + args->message + "\"");
    if (!win16::ipc::MayComeFromAnotherProgram(*message)) {
        return UsageError("message " + args->message + " carries a pointer or a handle and cannot come from another program");
    }
    const std::optional<long long> wparam = args->wparam ? Number(*args->wparam, 0, 0xFFFF) : 0;
    if (!wparam) return UsageError("WPARAM must be a number from 0 to 65535");
    const std::optional<long long> lparam = args->lparam ? Number(*args->lparam, -0x80000000LL, 0xFFFFFFFFLL) : 0;
    if (!lparam) return UsageError("LPARAM must be a 32-bit number");
    return Deliver(*args, class_name->empty() ? std::nullopt : class_name, *message, static_cast<WPARAM>(*wparam),
                   static_cast<LPARAM>(static_cast<int32_t>(static_cast<uint32_t>(*lparam))));
}
