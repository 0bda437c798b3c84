#include "ipc/message_policy.h"

#include <algorithm>
#include <array>

#include "win16/user.h"

namespace win16::ipc {
namespace {

struct MessageRange {
    UINT first;
    UINT last;
};

// Everything here has numbers (keys, points, command ids, flags) in both
// parameters; window handles in them stand for windows of the sender's
// and are only ever compared, never followed.
constexpr std::array kIntegerMessages{
    MessageRange{WM_NULL, WM_NULL},
    MessageRange{WM_MOVE, WM_MOVE},
    MessageRange{WM_SIZE, WM_SIZE},
    MessageRange{WM_GETTEXTLENGTH, WM_GETTEXTLENGTH},
    MessageRange{WM_CLOSE, WM_QUERYOPEN},  // WM_CLOSE, WM_QUERYENDSESSION, WM_QUIT, WM_QUERYOPEN
    MessageRange{WM_SYSCOLORCHANGE, WM_ENDSESSION},
    MessageRange{WM_SHOWWINDOW, WM_SHOWWINDOW},
    MessageRange{WM_FONTCHANGE, WM_CANCELMODE},
    MessageRange{WM_QUERYDRAGICON, WM_QUERYDRAGICON},
    MessageRange{WM_COMPACTING, WM_COMPACTING},
    MessageRange{WM_POWER, WM_POWER},
    MessageRange{WM_NCHITTEST, WM_NCHITTEST},
    MessageRange{WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK},
    MessageRange{WM_KEYDOWN, WM_SYSDEADCHAR},
    MessageRange{WM_COMMAND, WM_SYSCOMMAND},
    MessageRange{WM_HSCROLL, WM_VSCROLL},
    MessageRange{WM_MOUSEMOVE, WM_MBUTTONDBLCLK},
};

constexpr UINT kLastMessage = 0xFFFF;

}  // namespace

bool MayComeFromAnotherProgram(UINT message) {
    if (message >= WM_USER) return message <= kLastMessage;
    return std::any_of(kIntegerMessages.begin(), kIntegerMessages.end(),
                       [&](const MessageRange& r) { return message >= r.first && message <= r.last; });
}

bool IsShowCommand(int command) { return command >= SW_HIDE && command <= SW_RESTORE; }

}  // namespace win16::ipc
