// From exec of the clock to its icon and its About box on the screen:
// starts PROGRAM RUNS times and times, from just before the fork, the
// MapNotify of each of its two windows and the first complete frame of the
// About box (the picture it then keeps for a while).
//   startup_frames RUNS PROGRAM [ARGUMENTS...]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "clock_windows.h"
#include "x_watch.h"

namespace {

constexpr auto kQuiet = std::chrono::milliseconds(300);

struct StartTimes {
    double icon = -1;
    double about = -1;
    double about_drawn = -1;
};

StartTimes TimeOneStart(e2e::Connection& x, const std::vector<std::string>& argv) {
    StartTimes times;
    const auto start = e2e::Clock::now();
    e2e::Child clock(argv);
    const auto deadline = start + std::chrono::seconds(10);
    Window about = None;
    while (times.icon < 0 || times.about < 0) {
        const Window mapped = x.NextMapped(deadline);
        if (mapped == None) return times;
        const double at = e2e::MsSince(start);
        if (x.PidOf(mapped) != clock.Pid()) continue;
        const std::string window_class = x.ClassOf(mapped);
        if (window_class == e2e::kClockClass && times.icon < 0) times.icon = at;
        if (window_class == e2e::kDialogClass && times.about < 0) {
            times.about = at;
            about = mapped;
        }
    }
    times.about_drawn = e2e::SettledAt(x.Dpy(), about, start, kQuiet, deadline);
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    e2e::Connection x;
    if (!x) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    const std::vector<std::string> program(argv + 2, argv + argc);
    std::vector<double> icon, about, both, drawn;
    for (int run = 0; run < std::atoi(argv[1]); ++run) {
        const StartTimes t = TimeOneStart(x, program);
        if (t.icon < 0 || t.about < 0 || t.about_drawn < 0) {
            std::fprintf(stderr, "run %d: the icon and the About box did not both come\n", run);
            return 1;
        }
        icon.push_back(t.icon);
        about.push_back(t.about);
        both.push_back(std::max(t.icon, t.about));
        drawn.push_back(t.about_drawn);
        usleep(200000);  // the last copy's windows gone from the server
    }
    e2e::PrintFigures("exec to the icon mapped", icon);
    e2e::PrintFigures("exec to the About box mapped", about);
    e2e::PrintFigures("exec to both mapped", both);
    e2e::PrintFigures("exec to the About box drawn", drawn);
    return 0;
}
