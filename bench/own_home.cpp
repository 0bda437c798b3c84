// Every benchmark program runs in a home of its own: what the programs it
// measures keep per user (settings, the help viewer's place, a sound
// server's cookie) lands there and goes with it, never in the runner's
// home, and two benchmarks at once do not meet in a runtime directory. A
// benchmark's own child (a peer it talks to) keeps its parent's.
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace {

class OwnHome {
public:
    OwnHome() {
        if (getenv(kMarker) != nullptr) return;
        std::string pattern = (std::filesystem::temp_directory_path() / "nozos-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        home_ = pattern;
        const std::filesystem::path run = home_ / "run";
        mkdir(run.c_str(), 0700);
        setenv("HOME", home_.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home_ / ".config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home_ / ".cache").c_str(), 1);
        setenv(kMarker, home_.c_str(), 1);
    }
    ~OwnHome() {
        std::error_code ignored;
        if (!home_.empty()) std::filesystem::remove_all(home_, ignored);
    }
    OwnHome(const OwnHome&) = delete;
    OwnHome& operator=(const OwnHome&) = delete;

private:
    static constexpr const char* kMarker = "NOZOS_BENCH_HOME";
    std::filesystem::path home_;
};

const OwnHome own_home;

}  // namespace
