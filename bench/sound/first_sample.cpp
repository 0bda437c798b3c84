// From exec to the first sample at the sound server: starts PROGRAM RUNS
// times while capturing the server's sink and times, from just before the
// fork, when the first sound the program played was at the sink; the
// program is to play and end by itself (the clock's -X, aplay). The sink is
// captured through ALSA PCM "monitor" (PulseAudio), or with --pipewire SINK
// by a stream of PipeWire's graph on SINK's monitor. Each run starts at a
// random point of the server's cycle, so that no program is favoured by
// where its start falls against it. Prints the median.
//   first_sample [--pipewire SINK] RUNS PROGRAM [ARGUMENTS...]
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>

#include "monitor_capture.h"
#ifdef HAVE_PIPEWIRE
#include "pipewire_capture.h"
#endif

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
template <typename Capture, typename... Where>
double OneRun(char** argv, Where... where) {
    Capture capture;
    if (!capture.Start(where...)) {
        std::fprintf(stderr, "cannot capture the sink's monitor\n");
        return -1;
    }
    // The capture running steadily, then a random part of a server's cycle
    // (at most 25 ms), so that starts fall all over the cycle.
    static std::mt19937 random(std::random_device{}());
    std::this_thread::sleep_for(std::chrono::microseconds(300000 + random() % 25000));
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
    const char* self = argv[0];
    const char* pipewire_sink = nullptr;
    if (argc > 2 && std::strcmp(argv[1], "--pipewire") == 0) {
        pipewire_sink = argv[2];
        argc -= 2;
        argv += 2;
    }
#ifndef HAVE_PIPEWIRE
    if (pipewire_sink != nullptr) {
        std::fprintf(stderr, "%s was built without PipeWire\n", self);
        return 77;
    }
#endif
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s [--pipewire SINK] RUNS PROGRAM [ARGUMENTS...]\n", self);
        return 2;
    }
    std::vector<double> times;
    for (int run = 0; run < std::atoi(argv[1]); run++) {
#ifdef HAVE_PIPEWIRE
        const double ms = pipewire_sink != nullptr
                              ? sound_bench::OneRun<sound_bench::PipeWireCapture>(argv + 2, pipewire_sink)
                              : sound_bench::OneRun<sound_bench::Capture>(argv + 2);
#else
        const double ms = sound_bench::OneRun<sound_bench::Capture>(argv + 2);
#endif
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
