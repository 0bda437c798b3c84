// Runs the test peer (or any program of the build) as a process of its own
// in a private runtime directory, and reads what it reports line by line.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace ipc_test {

// A fresh runtime directory ($XDG_RUNTIME_DIR) for one test, set for this
// process too, and removed with everything in it at the end.
class RuntimeDir {
public:
    RuntimeDir();
    ~RuntimeDir();
    RuntimeDir(const RuntimeDir&) = delete;
    RuntimeDir& operator=(const RuntimeDir&) = delete;

    const std::string& Path() const { return path_; }
    // Where a headless module's sockets live.
    std::string ModuleDir(const std::string& module) const { return path_ + "/" + module + "/headless"; }

private:
    std::string path_;
    std::optional<std::string> previous_;
};

struct Finished {
    bool exited = false;  // false: still running when the wait ended
    int status = -1;      // the exit status
    std::string out;      // what it wrote
    std::string err;
};

class ChildProcess {
public:
    // Starts `program` with `args`, headless and silent, in `runtime_dir`.
    ChildProcess(const std::string& program, const std::vector<std::string>& args, const std::string& runtime_dir);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of its standard output (without the newline), or none
    // if it ends or nothing comes within `timeout_ms`.
    std::optional<std::string> NextLine(int timeout_ms = 5000);
    // Reads lines until `line` comes; every line read on the way is kept.
    bool WaitForLine(const std::string& line, int timeout_ms = 5000);
    const std::vector<std::string>& Lines() const { return lines_; }

    void Signal(int signal_number) const;
    // Waits for it to end; the rest of its output is read into Lines().
    std::optional<int> Wait(int timeout_ms = 5000);
    pid_t Pid() const { return pid_; }

private:
    bool FillBuffer(int timeout_ms);

    pid_t pid_ = -1;
    int out_fd_ = -1;
    std::string buffer_;
    std::vector<std::string> lines_;
    std::optional<int> status_;
};

// Runs `program` to its end (within 10 s) and collects its output.
Finished RunToEnd(const std::string& program, const std::vector<std::string>& args, const std::string& runtime_dir);

}  // namespace ipc_test
