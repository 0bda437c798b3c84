// What a message from another program costs, end to end, between real
// processes: a `winmsg post` from its start to the message dispatched in
// the peer, a post and a send from a linked program, and, when the clock
// is built, a `winmsg post` of its speak-now message to the clock's first
// sound request.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <thread>

#include "ipc/window_client.h"
#include "kernel/cp932.h"
#include "peer_process.h"
#include "win16/user.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using ipc_test::ChildProcess;
using ipc_test::RuntimeDir;

constexpr const char* kPeerClass = "IpcPeer";
constexpr UINT kNote = WM_USER + 200;
constexpr UINT kAnswer = WM_USER + 1;

// One peer for the whole run, in a runtime directory of its own.
struct PeerSession {
    RuntimeDir runtime;
    ChildProcess peer{IPC_BENCH_PEER, {kPeerClass}, runtime.Path()};
    std::optional<win16::ipc::WindowClient> client;
    std::optional<win16::ipc::RemoteWindow> window;

    PeerSession() {
        peer.NextLine();
        client.emplace(runtime.ModuleDir(IPC_BENCH_PEER_MODULE));
        window = client->Find(kPeerClass, std::nullopt);
    }
};

PeerSession& Peer() {
    static PeerSession session;
    return session;
}

pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    return pid;
}

bool ExitedCleanly(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_WinmsgPostToDispatch(benchmark::State& state) {
    PeerSession& s = Peer();
    if (!s.window) return state.SkipWithError("the peer is not reachable");
    int n = 0;
    for (auto _ : state) {
        const std::string expected = "message 1224 " + std::to_string(++n % 60000) + " 0";
        const auto start = Clock::now();
        const pid_t pid = Spawn({WINMSG, "--module", IPC_BENCH_PEER_MODULE, "post", kPeerClass, "WM_USER+200",
                                 std::to_string(n % 60000)});
        const bool arrived = s.peer.WaitForLine(expected);
        const auto end = Clock::now();
        if (!ExitedCleanly(pid) || !arrived) return state.SkipWithError("the message did not arrive");
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_WinmsgPostToDispatch)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PostToDispatch(benchmark::State& state) {
    PeerSession& s = Peer();
    if (!s.window) return state.SkipWithError("the peer is not reachable");
    int n = 0;
    for (auto _ : state) {
        n = n % 60000 + 1;
        s.client->Post(*s.window, kNote, static_cast<WPARAM>(n), 0);
        if (!s.peer.WaitForLine("message 1224 " + std::to_string(n) + " 0")) return state.SkipWithError("lost");
    }
}
BENCHMARK(BM_PostToDispatch)->Unit(benchmark::kMicrosecond);

void BM_SendRoundTrip(benchmark::State& state) {
    PeerSession& s = Peer();
    if (!s.window) return state.SkipWithError("the peer is not reachable");
    for (auto _ : state) {
        const win16::ipc::Answer answer = s.client->Send(*s.window, kAnswer, 2, 3);
        if (answer.result != 2003) return state.SkipWithError("wrong answer");
    }
}
BENCHMARK(BM_SendRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_FindByClass(benchmark::State& state) {
    PeerSession& s = Peer();
    for (auto _ : state) benchmark::DoNotOptimize(s.client->Find(kPeerClass, std::nullopt));
}
BENCHMARK(BM_FindByClass)->Unit(benchmark::kMicrosecond);

size_t CountOf(const std::string& path, const std::string& word) {
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

// From winmsg posting WM_SPEAKTIME to the clock asking for its first
// sound, as its sound log records the request. The clock runs from a copy
// in its own directory (its nozos.ini beside it), headless, every sound
// discarded at once and logged; the sound at a server is first_sample's.
void BM_WinmsgSpeakNowToSoundRequested(benchmark::State& state) {
    if (!std::filesystem::exists(NOZOS_PROGRAM)) return state.SkipWithError("the clock is not built");
    RuntimeDir runtime;
    // Not in the runtime directory itself, where its sockets' folder goes.
    const std::string folder = runtime.Path() + "/program";
    std::filesystem::create_directory(folder);
    const std::string program = folder + "/nozos";
    std::filesystem::copy_file(NOZOS_PROGRAM, program);
    const std::string log = runtime.Path() + "/sounds.log";
    setenv("NOZOS_SOUND_LOG", log.c_str(), 1);
    ChildProcess clock(program, {"-N"}, runtime.Path());
    unsetenv("NOZOS_SOUND_LOG");
    const std::string caption = "Nozo Clock･S";
    const std::optional<std::string> class_name = win16::cp932::FromUtf8(caption);
    const win16::ipc::WindowClient client(runtime.ModuleDir("nozos"));
    for (int i = 0; i < 500 && !client.Find(*class_name, std::nullopt); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (auto _ : state) {
        const size_t before = CountOf(log, "WPRETIME");
        const auto start = Clock::now();
        const pid_t pid = Spawn({WINMSG, "post", caption, "1224"});
        while (CountOf(log, "WPRETIME") == before && Clock::now() - start < std::chrono::seconds(5)) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        const auto end = Clock::now();
        if (!ExitedCleanly(pid) || CountOf(log, "WPRETIME") == before) {
            return state.SkipWithError("the clock did not speak");
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // Let the phrase end before the next request.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Spawn({WINMSG, "post", caption, "WM_CLOSE"});
    clock.Wait();
}
BENCHMARK(BM_WinmsgSpeakNowToSoundRequested)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
}  // namespace

BENCHMARK_MAIN();
