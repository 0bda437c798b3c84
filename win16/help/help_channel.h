// The viewer's side of WinHelp: the requests that come down its standard
// input ("index", "context N", "quit", one a line) become messages posted
// to its window: `message` with wParam HELP_INDEX, HELP_CONTEXT (lParam the
// context number) or HELP_QUIT. The end of the input is a HELP_QUIT too.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "user/event_loop.h"
#include "win16/user.h"

namespace win16::help {

struct HelpRequest {
    UINT command = 0;  // HELP_INDEX, HELP_CONTEXT or HELP_QUIT
    DWORD context = 0;
};

// One line of the channel; none for a line that is no request.
std::optional<HelpRequest> ParseHelpRequest(std::string_view line);

class HelpChannel final : public user::EventSource {
public:
    HelpChannel(int fd, HWND target, UINT message);
    ~HelpChannel() override;
    HelpChannel(const HelpChannel&) = delete;
    HelpChannel& operator=(const HelpChannel&) = delete;

    int Fd() const override { return fd_; }
    void Dispatch(short revents) override;

private:
    void Post(const HelpRequest& request);

    int fd_;
    HWND target_;
    UINT message_;
    std::string pending_;
    bool ended_ = false;
};

// Listens on standard input when WinHelp started this program (its input
// is then a socket); nullptr otherwise.
std::unique_ptr<HelpChannel> ListenForHelpRequests(HWND target, UINT message);

}  // namespace win16::help
