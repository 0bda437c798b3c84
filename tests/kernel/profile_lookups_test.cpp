// How often a profile call looks at its file on disk. A program makes
// hundreds of calls at start-up, each of which must see an outside edit,
// and one look at the file answers both where it lies and whether the
// copy in memory is still the file's.
//
// This test program stands in for stat(), so that it counts.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "kernel/dospath.h"
#include "kernel/module_state.h"
#include "kernel_fixture.h"
#include "win16/kernel.h"

namespace {

std::string counted_path;
std::atomic<int> looks = 0;

}  // namespace

extern "C" int stat(const char* path, struct stat* info) {
    if (!counted_path.empty() && counted_path == path) ++looks;
    return fstatat(AT_FDCWD, path, info, 0);
}

namespace {

TEST(ProfileLookups, ACallLooksAtItsFileOnce) {
    const kernel_test::TempDir tmp;
    std::filesystem::create_directories(tmp / "prog");
    const kernel_test::ScopedEnv home{"HOME", tmp / "home"};
    const kernel_test::ScopedEnv config{"XDG_CONFIG_HOME", tmp / "config"};
    win16::kernel::StartModule({tmp / "prog/nozos"});
    kernel_test::WriteFile(tmp / "prog/a.ini", "[Sec]\r\nA=1\r\nB=2\r\n");
    const std::string file = *win16::dos::ToDosPath(tmp / "prog/a.ini");
    char value[8] = {};
    GetPrivateProfileString("Sec", "A", "", value, sizeof value, file.c_str());  // found and read

    counted_path = tmp / "prog/a.ini";
    looks = 0;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(GetPrivateProfileInt("Sec", "B", 0, file.c_str()), 2u);
    EXPECT_EQ(looks, 10);

    // And an edit made meanwhile is still seen at the next call.
    kernel_test::WriteFile(tmp / "prog/a.ini", "[Sec]\r\nA=1\r\nB=3\r\n");
    EXPECT_EQ(GetPrivateProfileInt("Sec", "B", 0, file.c_str()), 3u);
    counted_path.clear();
    win16::kernel::StopModule();
}

}  // namespace
