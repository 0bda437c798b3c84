#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include <gtest/gtest.h>

#include "comm_fixtures.h"
#include "win16/comm.h"

namespace {

using comm_test::OtherProcess;
using comm_test::PortOnPty;

std::string AsciiPid(pid_t pid) {
    char text[16];
    std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(pid));
    return text;
}

std::string BinaryPid(pid_t pid) {
    const int value = static_cast<int>(pid);
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// "/dev/pts/7" -> "7" and "pts_7": the two ways lock files name it.
std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }
std::string FlatName(const std::string& path) { return "pts_" + BaseName(path); }

class UucpLock : public PortOnPty {
protected:
    int OpenCom2() { return OpenComm("COM2", 1024, 128); }

    OtherProcess live_{[] { return true; }};
    pid_t dead_ = comm_test::DeadPid();
};

TEST_F(UucpLock, OnlyALockOfALiveProcessMakesThePortBusy) {
    ASSERT_TRUE(live_.Ready());
    struct Case {
        const char* what;
        std::string content;
        bool busy;
    };
    const Case cases[] = {
        {"ASCII, live", AsciiPid(live_.Pid()), true},
        {"ASCII without padding, live", std::to_string(live_.Pid()), true},
        {"binary, live", BinaryPid(live_.Pid()), true},
        {"ASCII, ended", AsciiPid(dead_), false},
        {"binary, ended", BinaryPid(dead_), false},
        {"empty", "", false},
        {"no pid", "    0\n", false},
        {"not a number", "locked by someone\n", false},
        {"number and junk", AsciiPid(live_.Pid()) + "x", false},
    };
    const std::string names[] = {"LCK.." + BaseName(pty_.SlavePath()), "LCK.." + FlatName(pty_.SlavePath())};
    for (const auto& name : names) {
        for (const auto& c : cases) {
            SCOPED_TRACE(name + ": " + c.what);
            lock_dir_.WriteFile(name, c.content);
            const int cid = OpenCom2();
            EXPECT_EQ(cid, c.busy ? IE_OPEN : kCom2);
            if (cid >= 0) CloseComm(cid);
            std::filesystem::remove(lock_dir_.Path() + "/" + name);
        }
    }
}

TEST_F(UucpLock, EveryLockDirectoryIsLookedIn) {
    comm_test::TempDir second;
    win16::comm::ScopedUucpLockDirs both({lock_dir_.Path(), second.Path()});
    second.WriteFile("LCK.." + BaseName(pty_.SlavePath()), AsciiPid(live_.Pid()));
    EXPECT_EQ(OpenCom2(), IE_OPEN);
}

TEST_F(UucpLock, LockOfTheDeviceBehindALinkCounts) {
    comm_test::TempDir links;
    const std::string link = links.Path() + "/modem";
    std::filesystem::create_symlink(pty_.SlavePath(), link);
    comm_test::ScopedEnv com2("NOZOS_COM2", link);
    EXPECT_EQ(OpenCom2(), kCom2);
    CloseComm(kCom2);

    for (const std::string& name : {std::string("modem"), FlatName(pty_.SlavePath())}) {
        SCOPED_TRACE(name);
        lock_dir_.WriteFile("LCK.." + name, AsciiPid(live_.Pid()));
        EXPECT_EQ(OpenCom2(), IE_OPEN);
        std::filesystem::remove(lock_dir_.Path() + "/LCK.." + name);
    }
}

TEST_F(UucpLock, LockOfAMissingDeviceMakesNoPort) {
    comm_test::ScopedEnv com2("NOZOS_COM2", "/dev/ttyNoSuchPort");
    lock_dir_.WriteFile("LCK..ttyNoSuchPort", AsciiPid(live_.Pid()));
    EXPECT_EQ(OpenCom2(), IE_BADID);
}

}  // namespace
