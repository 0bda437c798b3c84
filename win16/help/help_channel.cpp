#include "help/help_channel.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace win16::help {

std::optional<HelpRequest> ParseHelpRequest(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (line == "index") return HelpRequest{HELP_INDEX, 0};
    if (line == "quit") return HelpRequest{HELP_QUIT, 0};
    constexpr std::string_view kContext = "context ";
    if (line.substr(0, kContext.size()) != kContext) return std::nullopt;
    const std::string_view number = line.substr(kContext.size());
    DWORD context = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), context);
    if (error != std::errc() || end != number.data() + number.size() || number.empty()) return std::nullopt;
    return HelpRequest{HELP_CONTEXT, context};
}

HelpChannel::HelpChannel(int fd, HWND target, UINT message) : fd_(fd), target_(target), message_(message) {
    user::Events().Add(this);
}

HelpChannel::~HelpChannel() { user::Events().Remove(this); }

void HelpChannel::Post(const HelpRequest& request) {
    PostMessage(target_, message_, static_cast<WPARAM>(request.command), static_cast<LPARAM>(request.context));
}

void HelpChannel::Dispatch(short revents) {
    if (ended_) return;
    char buffer[512];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
        // The program that asked for help has closed it, or gone.
        ended_ = true;
        user::Events().Remove(this);
        Post(HelpRequest{HELP_QUIT, 0});
        return;
    }
    pending_.append(buffer, static_cast<size_t>(n));
    for (size_t end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
        if (const std::optional<HelpRequest> request = ParseHelpRequest(std::string_view(pending_).substr(0, end))) {
            Post(*request);
        }
        pending_.erase(0, end + 1);
    }
}

std::unique_ptr<HelpChannel> ListenForHelpRequests(HWND target, UINT message) {
    struct stat info {};
    if (fstat(STDIN_FILENO, &info) != 0 || !S_ISSOCK(info.st_mode)) return nullptr;
    return std::make_unique<HelpChannel>(STDIN_FILENO, target, message);
}

}  // namespace win16::help
