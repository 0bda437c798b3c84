#include "comm_fixtures.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include "comm/port_name.h"
#include "win16/comm.h"

namespace comm_test {

PseudoTerminal::PseudoTerminal() {
    master_fd_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_fd_ < 0 || grantpt(master_fd_) != 0 || unlockpt(master_fd_) != 0) {
        throw std::runtime_error("no pseudo-terminal");
    }
    const char* name = ptsname(master_fd_);
    if (name == nullptr) throw std::runtime_error("no pseudo-terminal name");
    slave_path_ = name;
}

PseudoTerminal::~PseudoTerminal() {
    if (master_fd_ >= 0) close(master_fd_);
}

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) previous_ = old;
    if (value) {
        setenv(name_.c_str(), value->c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}

ScopedEnv::~ScopedEnv() {
    if (previous_) {
        setenv(name_.c_str(), previous_->c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}

OtherProcess::OtherProcess(const std::function<bool()>& setup, const std::function<void()>& teardown) {
    int ready_pipe[2];
    int release_pipe[2];
    if (pipe(ready_pipe) != 0 || pipe(release_pipe) != 0) throw std::runtime_error("no pipe");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("no fork");
    if (pid_ == 0) {
        close(ready_pipe[0]);
        close(release_pipe[1]);
        const char answer = setup() ? 'y' : 'n';
        (void)!write(ready_pipe[1], &answer, 1);
        char ignored;
        (void)!read(release_pipe[0], &ignored, 1);
        if (teardown) teardown();
        _exit(0);
    }
    close(ready_pipe[1]);
    close(release_pipe[0]);
    release_fd_ = release_pipe[1];
    char answer = 'n';
    ready_ = read(ready_pipe[0], &answer, 1) == 1 && answer == 'y';
    close(ready_pipe[0]);
}

OtherProcess::~OtherProcess() { End(); }

void OtherProcess::End() {
    if (pid_ <= 0) return;
    close(release_fd_);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

pid_t DeadPid() {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    int status = 0;
    waitpid(pid, &status, 0);
    return pid;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "comm-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempDir::WriteFile(const std::string& name, const std::string& content) const {
    std::ofstream out(path_ + "/" + name, std::ios::binary);
    out << content;
}

void PortOnPty::TearDown() {
    for (int cid = 0; cid < win16::comm::kMaxPorts; cid++) CloseComm(cid);
}

int PortOnPty::OpenSlave() const { return open(pty_.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK); }

}  // namespace comm_test
