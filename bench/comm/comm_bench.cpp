// What a look for busy ports costs: open and close one free port, and fail
// on a port that does not exist.
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "win16/comm.h"

namespace {

class PtyPort {
public:
    PtyPort() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("no pty");
        setenv("NOZOS_COM1", ptsname(master_), 1);
    }
    ~PtyPort() {
        unsetenv("NOZOS_COM1");
        close(master_);
    }

private:
    int master_ = -1;
};

void BM_OpenAndCloseFreePort(benchmark::State& state) {
    PtyPort port;
    for (auto _ : state) {
        const int cid = OpenComm("COM1", 1024, 128);
        if (cid < 0) {
            state.SkipWithError("the port did not open");
            break;
        }
        CloseComm(cid);
    }
}
BENCHMARK(BM_OpenAndCloseFreePort);

void BM_OpenMissingPort(benchmark::State& state) {
    setenv("NOZOS_COM2", "/dev/no-such-port", 1);
    for (auto _ : state) benchmark::DoNotOptimize(OpenComm("COM2", 1024, 128));
    unsetenv("NOZOS_COM2");
}
BENCHMARK(BM_OpenMissingPort);

}  // namespace

BENCHMARK_MAIN();
