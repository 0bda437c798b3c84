// From a menu command sent to the clock to its dialog on the screen: the
// clock runs once; each run posts WM_SYSCOMMAND with COMMAND through
// winmsg and times, from just before winmsg's fork, the dialog's MapNotify
// and its first complete frame (the picture it then keeps for a while);
// the dialog is then closed as a window manager's close button would.
//   dialog_frames RUNS WINMSG COMMAND PROGRAM [ARGUMENTS...]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "clock_windows.h"
#include "x_watch.h"

namespace {

constexpr auto kQuiet = std::chrono::milliseconds(300);

struct DialogTimes {
    double mapped = -1;
    double drawn = -1;
};

DialogTimes TimeOneDialog(e2e::Connection& x, pid_t clock, const std::string& winmsg, const std::string& command) {
    DialogTimes times;
    const auto start = e2e::Clock::now();
    e2e::Child post({winmsg, "post", e2e::kClockClass, "WM_SYSCOMMAND", command});
    const auto deadline = start + std::chrono::seconds(5);
    const Window dialog = e2e::NextWindowOf(x, clock, e2e::kDialogClass, deadline);
    if (dialog == None) return times;
    times.mapped = e2e::MsSince(start);
    times.drawn = e2e::SettledAt(x.Dpy(), dialog, start, kQuiet, deadline);
    post.Wait();
    x.RequestClose(dialog);
    if (!x.WaitGone(dialog, e2e::Clock::now() + std::chrono::seconds(5))) times.drawn = -1;
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s RUNS WINMSG COMMAND PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    e2e::Connection x;
    if (!x) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    e2e::Child clock(std::vector<std::string>(argv + 4, argv + argc));
    if (e2e::NextWindowOf(x, clock.Pid(), e2e::kClockClass, e2e::Clock::now() + std::chrono::seconds(10)) == None) {
        std::fprintf(stderr, "the clock's icon did not come\n");
        return 1;
    }
    sleep(1);  // the start-up over
    std::vector<double> mapped, drawn;
    for (int run = 0; run < std::atoi(argv[1]); ++run) {
        const DialogTimes t = TimeOneDialog(x, clock.Pid(), argv[2], argv[3]);
        if (t.mapped < 0 || t.drawn < 0) {
            std::fprintf(stderr, "run %d: the dialog did not come, settle or go\n", run);
            return 1;
        }
        mapped.push_back(t.mapped);
        drawn.push_back(t.drawn);
        usleep(200000);
    }
    const std::string label = "WM_SYSCOMMAND " + std::string(argv[3]) + " to the dialog";
    e2e::PrintFigures((label + " mapped").c_str(), mapped);
    e2e::PrintFigures((label + " drawn").c_str(), drawn);
    return 0;
}
