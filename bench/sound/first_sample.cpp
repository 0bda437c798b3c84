// From exec to the first sample at the sound server: starts PROGRAM RUNS
// times while capturing the server's sink (ALSA PCM "monitor") and times,
// from just before the fork, when the first sound the program played was
// at the sink; the program is to play and end by itself (the clock's -X,
// aplay). Prints the median.
//   first_sample RUNS PROGRAM [ARGUMENTS...]   (ALSA_CONFIG_PATH defines monitor)
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "monitor_capture.h"

namespace sound_bench {
namespace {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The program's exit status, its output discarded.
int RunProgram(char** argv) {
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execvp(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Milliseconds from the start to the first loud sample heard after it;
// negative when none was.
double OneRun(char** argv) {
    Capture capture;
    if (!capture.Start()) {
        std::fprintf(stderr, "cannot capture from ALSA PCM \"monitor\"\n");
        return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the capture running steadily
    const auto start = Clock::now();
    const int status = RunProgram(argv);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Captured heard = capture.Stop();
    if (status != 0) {
        std::fprintf(stderr, "%s ended with %d\n", argv[0], status);
        return -1;
    }
    for (size_t i = 0; i < heard.samples.size(); i++) {
        if (heard.heard[i] >= start && std::abs(heard.samples[i]) >= kSilent) return Ms(heard.heard[i] - start);
    }
    return -1;
}

}  // namespace
}  // namespace sound_bench

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    std::vector<double> times;
    for (int run = 0; run < std::atoi(argv[1]); run++) {
        const double ms = sound_bench::OneRun(argv + 2);
        if (ms < 0) {
            std::fprintf(stderr, "run %d: nothing was heard\n", run);
            return 1;
        }
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("%s: exec to the first sample at the sound server: median %.1f ms (min %.1f, max %.1f over %zu runs)\n",
                argv[2], times[times.size() / 2], times.front(), times.back(), times.size());
    return 0;
}
