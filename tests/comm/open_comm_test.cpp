#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "comm_fixtures.h"
#include "win16/comm.h"

namespace {

using comm_test::OtherProcess;
using comm_test::PortOnPty;

constexpr UINT kInQueue = 1024;
constexpr UINT kOutQueue = 128;

int Open(const char* name) { return OpenComm(name, kInQueue, kOutQueue); }

TEST_F(PortOnPty, FreePortOpensAndOpensAgainAfterClose) {
    ASSERT_EQ(Open("COM2"), kCom2);
    // Still open in this program, whichever way it is spelt.
    EXPECT_EQ(Open("COM2"), IE_OPEN);
    EXPECT_EQ(Open("com2:"), IE_OPEN);
    EXPECT_EQ(CloseComm(kCom2), 0);
    EXPECT_EQ(CloseComm(kCom2), -1);
    EXPECT_EQ(Open("com2:"), kCom2);
    EXPECT_EQ(CloseComm(kCom2), 0);
}

TEST_F(PortOnPty, CloseCommRefusesIdsThatAreNotOpen) {
    for (int cid : {-1, 0, kCom2, 8, 9, 1000}) EXPECT_EQ(CloseComm(cid), -1) << cid;
}

TEST_F(PortOnPty, AnotherNameForAnOpenDeviceIsBusy) {
    comm_test::ScopedEnv com1("NOZOS_COM1", pty_.SlavePath());
    ASSERT_EQ(Open("COM2"), kCom2);
    EXPECT_EQ(Open("COM1"), IE_OPEN);
    ASSERT_EQ(CloseComm(kCom2), 0);
    EXPECT_EQ(Open("COM1"), 0);
}

TEST_F(PortOnPty, OpenPortIsLockedAgainstOtherPrograms) {
    const auto path = pty_.SlavePath();
    auto flock_is_refused = [path] {
        const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        return fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    };
    ASSERT_EQ(Open("COM2"), kCom2);
    EXPECT_TRUE(OtherProcess(flock_is_refused).Ready());
    ASSERT_EQ(CloseComm(kCom2), 0);
    EXPECT_FALSE(OtherProcess(flock_is_refused).Ready());
}

TEST_F(PortOnPty, PortHeldByAnotherProgramIsBusyUntilReleased) {
    struct Holder {
        const char* how;
        int request;   // done on the holder's descriptor
        int undo;      // before it ends, 0 for nothing
    };
    // flock is released with the holder's descriptor; exclusive mode belongs
    // to the terminal and outlives it, so the holder leaves it.
    constexpr int kOpenOnly = -1;
    const Holder holders[] = {
        {"flock", 0, 0}, {"exclusive mode", TIOCEXCL, TIOCNXCL}, {"open without a lock", kOpenOnly, 0}};
    for (const auto& holder : holders) {
        SCOPED_TRACE(holder.how);
        int fd = -1;
        OtherProcess other(
            [&] {
                fd = OpenSlave();
                if (fd < 0) return false;
                if (holder.request == kOpenOnly) return true;
                return holder.request == 0 ? flock(fd, LOCK_EX | LOCK_NB) == 0
                                           : ioctl(fd, static_cast<unsigned long>(holder.request)) == 0;
            },
            [&] {
                if (holder.undo != 0) ioctl(fd, static_cast<unsigned long>(holder.undo));
            });
        ASSERT_TRUE(other.Ready());
        EXPECT_EQ(Open("COM2"), IE_OPEN);
        other.End();
        EXPECT_EQ(Open("COM2"), kCom2);
        EXPECT_EQ(CloseComm(kCom2), 0);
    }
}

bool SameLine(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

TEST_F(PortOnPty, LineSettingsAreLeftAsTheyWere) {
    // Settings far from any default, so that a reset would show: slow, no
    // CLOCAL (carrier matters), hardware flow control, raw input.
    termios line{};
    ASSERT_EQ(tcgetattr(pty_.MasterFd(), &line), 0);
    cfmakeraw(&line);
    cfsetispeed(&line, B1200);
    cfsetospeed(&line, B1200);
    line.c_cflag = (line.c_cflag & ~CLOCAL) | CRTSCTS | CSTOPB;
    line.c_cc[VMIN] = 3;
    line.c_cc[VTIME] = 7;
    ASSERT_EQ(tcsetattr(pty_.MasterFd(), TCSANOW, &line), 0);
    termios before{};
    ASSERT_EQ(tcgetattr(pty_.MasterFd(), &before), 0);
    ASSERT_EQ(cfgetospeed(&before), static_cast<speed_t>(B1200));

    ASSERT_EQ(Open("COM2"), kCom2);
    termios during{};
    ASSERT_EQ(tcgetattr(pty_.MasterFd(), &during), 0);
    EXPECT_TRUE(SameLine(before, during));
    ASSERT_EQ(CloseComm(kCom2), 0);
    termios after{};
    ASSERT_EQ(tcgetattr(pty_.MasterFd(), &after), 0);
    EXPECT_TRUE(SameLine(before, after));
}

TEST_F(PortOnPty, NamesThatAreNoPortAreBadIds) {
    for (const char* name : {"LPT1", "COM0", "COM10", "", "COM2x"}) EXPECT_EQ(Open(name), IE_BADID) << name;
    EXPECT_EQ(Open(nullptr), IE_BADID);
}

TEST_F(PortOnPty, DevicesThatAreNoPortFailWithoutSeemingBusy) {
    comm_test::TempDir dir;
    dir.WriteFile("plain-file", "not a terminal");
    const std::string paths[] = {
        dir.Path() + "/missing", "/nonexistent-dir/ttyS0", dir.Path() + "/plain-file", dir.Path(), "/dev/null"};
    for (const auto& path : paths) {
        comm_test::ScopedEnv com3("NOZOS_COM3", path);
        EXPECT_EQ(Open("COM3"), IE_BADID) << path;
    }
}

TEST_F(PortOnPty, DeviceThatCannotBeOpenedIsAHardwareError) {
    // A device node of the range kept for local use, which no driver serves.
    comm_test::TempDir dir;
    const std::string node = dir.Path() + "/ttyNone";
    if (mknod(node.c_str(), S_IFCHR | 0600, makedev(240, 0)) != 0) {
        GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
    }
    comm_test::ScopedEnv com4("NOZOS_COM4", node);
    EXPECT_EQ(Open("COM4"), IE_HARDWARE);
}

}  // namespace
