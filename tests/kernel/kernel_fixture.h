// Small helpers shared by the KERNEL tests: a scratch directory, scoped
// environment and working-directory changes, whole-file I/O, and running a
// check as an ordinary user when the tests run as root.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

namespace kernel_test {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kernel-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~TempDir() {
        // Tests take permissions away; give them back so that all goes.
        std::error_code ignored;
        const auto add = std::filesystem::perm_options::add;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, add, ignored);
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            if (it->is_directory(ignored)) std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, add, ignored);
        }
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_.c_str(), old_->c_str(), 1);
        else unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

class ScopedWorkingDirectory {
public:
    explicit ScopedWorkingDirectory(const std::string& dir) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~ScopedWorkingDirectory() {
        std::error_code ignored;
        std::filesystem::current_path(old_, ignored);
    }
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

private:
    std::filesystem::path old_;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline void Touch(const std::string& path) { WriteFile(path, ""); }

// The uid that root hands its checks to, so that file modes count.
constexpr uid_t kNobody = 65534;

// Exit status of a child that could not become an ordinary user able to
// reach the test's files (a TMPDIR under /root, say).
constexpr int kCannotDropRoot = 99;

// Runs `check` in a child process and returns its exit status: 0 when it
// passed.
inline int RunInChild(const std::function<int()>& check, const std::string& reach_as_nobody = "") {
    const pid_t child = fork();
    if (child == 0) {
        if (!reach_as_nobody.empty() && geteuid() == 0 &&
            (setgid(kNobody) != 0 || setuid(kNobody) != 0 || access(reach_as_nobody.c_str(), R_OK | X_OK) != 0))
            _exit(kCannotDropRoot);
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// The same as the user "nobody" when this process is root, so that file
// modes count; else as this user. `dir` must be reachable for that user.
inline int RunAsOrdinaryUser(const std::string& dir, const std::function<int()>& check) {
    return RunInChild(check, dir);
}

}  // namespace kernel_test
