// What the port tests stand on: a pseudo-terminal in place of a serial port,
// another process that holds a device, and environment settings that undo
// themselves.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

#include <gtest/gtest.h>

#include "comm/uucp_lock.h"

namespace comm_test {

// A pseudo-terminal pair; the slave end is the "port". The test keeps only
// the master open, so the port's opens and closes are the only ones.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& SlavePath() const { return slave_path_; }
    int MasterFd() const { return master_fd_; }

private:
    int master_fd_ = -1;
    std::string slave_path_;
};

// Sets (or with nullopt unsets) an environment variable until destroyed.
class ScopedEnv {
public:
    ScopedEnv(std::string name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

// Another process that runs `setup` and then waits until it is ended, when
// it runs `teardown`. Construction returns once `setup` has returned in the
// child; setup returns false to report that it could not do its job, which
// Ready() then tells.
class OtherProcess {
public:
    explicit OtherProcess(const std::function<bool()>& setup, const std::function<void()>& teardown = {});
    ~OtherProcess();
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    bool Ready() const { return ready_; }
    pid_t Pid() const { return pid_; }
    // Ends the process now and waits for it.
    void End();

private:
    pid_t pid_ = -1;
    int release_fd_ = -1;  // closing it lets the child end
    bool ready_ = false;
};

// The pid of a process that has run and ended: no process has it now.
pid_t DeadPid();

// A fresh directory, removed with everything in it when destroyed.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    void WriteFile(const std::string& name, const std::string& content) const;

private:
    std::string path_;
};

// COM2 mapped to a fresh pseudo-terminal, lock files looked for in an empty
// directory of the test's own, and every port closed again afterwards.
class PortOnPty : public ::testing::Test {
protected:
    static constexpr int kCom2 = 1;

    void TearDown() override;
    // Opens the port's device as another program would.
    int OpenSlave() const;

    PseudoTerminal pty_;
    ScopedEnv com2_{"NOZOS_COM2", pty_.SlavePath()};
    TempDir lock_dir_;
    win16::comm::ScopedUucpLockDirs lock_dirs_{{lock_dir_.Path()}};
};

}  // namespace comm_test
