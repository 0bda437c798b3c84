// From a menu command sent to the clock to its dialog on the screen: each
// run starts the clock afresh and opens the dialog kOpenings times, posting
// WM_SYSCOMMAND with COMMAND through winmsg and timing, from just before
// winmsg's fork, the dialog's MapNotify and its first complete frame (the
// picture it then keeps for a while); the dialog is then closed as a window
// manager's close button would. The first dialog of a run, which meets
// whatever the clock had not set up yet, is told apart from the later ones.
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
constexpr int kOpenings = 4;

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

// The dialogs of one start of the clock, the first at [0]; empty when it
// failed.
std::vector<DialogTimes> TimeOneStart(e2e::Connection& x, const std::vector<std::string>& program,
                                      const std::string& winmsg, const std::string& command) {
    e2e::Child clock(program);
    if (e2e::NextWindowOf(x, clock.Pid(), e2e::kClockClass, e2e::Clock::now() + std::chrono::seconds(10)) == None) {
        std::fprintf(stderr, "the clock's icon did not come\n");
        return {};
    }
    sleep(1);  // the start-up over
    std::vector<DialogTimes> times;
    for (int opening = 0; opening < kOpenings; ++opening) {
        const DialogTimes t = TimeOneDialog(x, clock.Pid(), winmsg, command);
        if (t.mapped < 0 || t.drawn < 0) {
            std::fprintf(stderr, "opening %d: the dialog did not come, settle or go\n", opening);
            return {};
        }
        times.push_back(t);
        usleep(200000);
    }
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
    const std::vector<std::string> program(argv + 4, argv + argc);
    std::vector<double> first_mapped, first_drawn, later_mapped, later_drawn;
    for (int run = 0; run < std::atoi(argv[1]); ++run) {
        const std::vector<DialogTimes> times = TimeOneStart(x, program, argv[2], argv[3]);
        if (times.empty()) return 1;
        first_mapped.push_back(times[0].mapped);
        first_drawn.push_back(times[0].drawn);
        for (size_t i = 1; i < times.size(); ++i) {
            later_mapped.push_back(times[i].mapped);
            later_drawn.push_back(times[i].drawn);
        }
        usleep(200000);  // the last copy's windows gone from the server
    }
    const std::string label = "WM_SYSCOMMAND " + std::string(argv[3]) + " to the ";
    e2e::PrintFigures((label + "first dialog of a start mapped").c_str(), first_mapped);
    e2e::PrintFigures((label + "first dialog of a start drawn").c_str(), first_drawn);
    e2e::PrintFigures((label + "later dialogs mapped").c_str(), later_mapped);
    e2e::PrintFigures((label + "later dialogs drawn").c_str(), later_drawn);
    return 0;
}
