// The running module, callback instances, the Windows directory and the
// one-instance claim.
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kernel/display_scope.h"
#include "kernel/dospath.h"
#include "kernel/module.h"
#include "kernel/module_state.h"
#include "kernel/proc_instance.h"
#include "kernel_fixture.h"
#include "win16/kernel.h"

namespace {

namespace fs = std::filesystem;

class Module : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(tmp / "home");
        fs::create_directories(tmp / "bin");
        win16::kernel::StartModule({tmp / "bin/nozos"});
    }
    void TearDown() override { win16::kernel::StopModule(); }

    kernel_test::TempDir tmp;
    kernel_test::ScopedEnv home{"HOME", tmp / "home"};
    kernel_test::ScopedEnv config{"XDG_CONFIG_HOME", std::nullopt};
};

TEST_F(Module, HandleByNameWithOrWithoutDirectoryAndExtension) {
    for (const char* name : {"nozos.exe", "NOZOS", "C:\\ELSEWHERE\\Nozos.Exe", "nozos.dll"})
        EXPECT_EQ(GetModuleHandle(name), win16::kAppInstance) << name;
    for (const char* name : {"other.exe", "nozo", "nozos2", "USER"}) EXPECT_EQ(GetModuleHandle(name), 0) << name;
    win16::kernel::StopModule();
    EXPECT_EQ(GetModuleHandle("nozos.exe"), 0);
}

TEST_F(Module, FileNameIsTheDosPathCutToTheBuffer) {
    const std::string expected = *win16::dos::ToDosPath(tmp / "bin/nozos");
    char buffer[260];
    EXPECT_EQ(GetModuleFileName(win16::kAppInstance, buffer, sizeof buffer), static_cast<int>(expected.size()));
    EXPECT_EQ(buffer, expected);
    EXPECT_EQ(GetModuleFileName(win16::kAppInstance, buffer, 5), 4);
    EXPECT_EQ(std::string(buffer), expected.substr(0, 4));
    EXPECT_EQ(GetModuleFileName(0x1234, buffer, sizeof buffer), 0);
}

TEST_F(Module, ProgramUnderHomeIsOnDriveC) {
    fs::create_directories(tmp / "home/Clock");
    win16::kernel::StartModule({tmp / "home/Clock/nozos"});
    char buffer[80];
    GetModuleFileName(GetModuleHandle("nozos.exe"), buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "C:\\Clock\\nozos");
}

TEST_F(Module, EveryProcInstanceMadeIsCounted) {
    FARPROC a = reinterpret_cast<FARPROC>(&GetCurrentTask);
    FARPROC b = reinterpret_cast<FARPROC>(&GlobalCompact);
    EXPECT_EQ(MakeProcInstance(a, win16::kAppInstance), a);
    MakeProcInstance(a, win16::kAppInstance);
    MakeProcInstance(b, win16::kAppInstance);
    EXPECT_EQ(win16::kernel::LiveProcInstances(), 3u);
    FreeProcInstance(a);
    FreeProcInstance(b);
    EXPECT_EQ(win16::kernel::LiveProcInstances(), 1u);
    FreeProcInstance(b);
    EXPECT_EQ(win16::kernel::UnmatchedProcInstanceFrees(), 1u);
    FreeProcInstance(a);
    EXPECT_EQ(win16::kernel::LiveProcInstances(), 0u);
    MakeProcInstance(a, win16::kAppInstance);
    win16::kernel::StartModule({tmp / "bin/nozos"});
    EXPECT_EQ(win16::kernel::LiveProcInstances(), 0u) << "a new module starts counting afresh";
}

TEST_F(Module, TaskAndMemory) {
    EXPECT_NE(GetCurrentTask(), 0);
    EXPECT_GT(GlobalCompact(0xFFFFFFFF), 0u);
}

TEST_F(Module, WindowsDirectoryIsThePerUserConfigDirectory) {
    char buffer[128];
    const UINT n = GetWindowsDirectory(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "C:\\.config\\nozos");
    EXPECT_EQ(n, 16u);
    EXPECT_TRUE(fs::is_directory(tmp / "home/.config/nozos"));
    EXPECT_EQ(GetWindowsDirectory(buffer, 8), 17u) << "too small: the size needed";
    EXPECT_STREQ(buffer, "C:\\.con");
    EXPECT_EQ(GetSystemDirectory(buffer, sizeof buffer), n);
    kernel_test::ScopedEnv xdg("XDG_CONFIG_HOME", tmp / "home/cfg");
    GetWindowsDirectory(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "C:\\cfg\\nozos");
}

// Whether a fresh process (a forked child, which opens the lock anew)
// could claim the instance now.
bool ChildCouldClaim(const std::string& module_name, const std::string& scope = "headless") {
    return kernel_test::RunInChild([&] { return win16::kernel::ClaimInstance(module_name, scope) ? 0 : 1; }) == 0;
}

TEST_F(Module, OneInstancePerUser) {
    fs::create_directories(tmp / "run1");
    fs::create_directories(tmp / "run2");
    {
        kernel_test::ScopedEnv runtime("XDG_RUNTIME_DIR", tmp / "run1");
        ASSERT_TRUE(win16::kernel::ClaimInstance("nozos", "headless"));
        EXPECT_EQ(fs::status(tmp / "run1/nozos").permissions(), fs::perms::owner_all);
        EXPECT_TRUE(fs::exists(tmp / "run1/nozos/headless/instance.lock"));
        EXPECT_FALSE(ChildCouldClaim("nozos"));
        EXPECT_TRUE(ChildCouldClaim("other"));
        EXPECT_TRUE(ChildCouldClaim("nozos", "x11-:1")) << "each display has its own";
        win16::kernel::StopModule();
        EXPECT_TRUE(ChildCouldClaim("nozos")) << "released at StopModule";
    }
    // A second run in the same process, with another runtime directory.
    win16::kernel::StartModule({tmp / "bin/nozos"});
    kernel_test::ScopedEnv runtime("XDG_RUNTIME_DIR", tmp / "run2");
    EXPECT_TRUE(win16::kernel::ClaimInstance("nozos", "headless"));
    EXPECT_FALSE(ChildCouldClaim("nozos"));
}

TEST(DisplayScope, OnePerXDisplayWhateverItsScreenAndOneHeadless) {
    using win16::kernel::DisplayScope;
    EXPECT_EQ(DisplayScope(std::nullopt), "headless");
    for (const char* same : {":0", ":0.0", ":0.1", "unix:0", "unix:0.2"}) EXPECT_EQ(DisplayScope(same), "x11-:0") << same;
    EXPECT_EQ(DisplayScope(":1"), "x11-:1");
    EXPECT_EQ(DisplayScope("localhost:10.0"), "x11-localhost:10");
    EXPECT_EQ(DisplayScope("host.example:3"), "x11-host.example:3");
    EXPECT_EQ(DisplayScope("/tmp/launch-x/org.x:0"), "x11-_tmp_launch-x_org.x:0");
    EXPECT_EQ(DisplayScope("../../x"), "x11-.._.._x") << "never a path";
}

TEST_F(Module, RuntimeDirectoryWithoutXdgAndRefusingForeignOnes) {
    kernel_test::ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    const std::string name = "kernel-test-" + std::to_string(getpid());
    const std::optional<std::string> dir = win16::kernel::RuntimeDirectory(name, "headless");
    ASSERT_TRUE(dir);
    EXPECT_EQ(*dir, "/tmp/" + name + "-" + std::to_string(geteuid()) + "/headless");
    EXPECT_TRUE(win16::kernel::ClaimInstance(name, "headless"));
    EXPECT_FALSE(ChildCouldClaim(name));
    win16::kernel::StopModule();
    fs::remove_all(fs::path(*dir).parent_path());

}

// A runtime directory that cannot be the user's own never lets a second
// clock run: every clock falls back to the same private directory in /tmp,
// says so once, and the lock there holds. A link planted where the
// module's directory should be is not followed.
TEST_F(Module, AnUnusableXdgRuntimeDirFallsBackToTmpAndStillClaimsOnce) {
    std::ofstream(tmp / "a-file").put(0);
    const fs::path long_dir = tmp / std::string(100, 'r');
    fs::create_directories(long_dir);
    fs::create_directories(tmp / "run/elsewhere");
    struct Case {
        const char* what;
        std::optional<std::string> xdg;
        const char* planted;  // a link in place of the module's directory
    };
    const std::vector<Case> cases = {
        {"a file", tmp / "a-file", nullptr},
        {"/dev/null", "/dev/null", nullptr},
        {"/proc/self", "/proc/self", nullptr},
        {"too long for a socket path", long_dir.string(), nullptr},
        {"taken by a link", tmp / "run", "elsewhere"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::string name = "kernel-fallback-" + std::to_string(getpid()) + "-" + std::to_string(i);
        if (c.planted) fs::create_directory_symlink(fs::path(tmp / "run") / c.planted, fs::path(tmp / "run") / name);
        kernel_test::ScopedEnv xdg("XDG_RUNTIME_DIR", c.xdg);
        const fs::path shared = "/tmp/" + name + "-" + std::to_string(geteuid());
        testing::internal::CaptureStderr();
        const std::optional<std::string> dir = win16::kernel::RuntimeDirectory(name, "headless");
        const std::optional<std::string> again = win16::kernel::RuntimeDirectory(name, "headless");
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(dir) << c.what;
        EXPECT_EQ(*dir, (shared / "headless").string()) << c.what;
        EXPECT_EQ(again, dir) << c.what;
        EXPECT_NE(said.find("serves instead"), std::string::npos) << c.what;
        EXPECT_EQ(said.find("serves instead"), said.rfind("serves instead")) << c.what << ": said once";
        EXPECT_TRUE(win16::kernel::ClaimInstance(name, "headless")) << c.what;
        EXPECT_FALSE(ChildCouldClaim(name)) << c.what << ": a second clock waits";
        win16::kernel::StopModule();
        win16::kernel::StartModule({tmp / "bin/nozos"});
        fs::remove_all(shared);
    }
    EXPECT_TRUE(fs::is_empty(tmp / "run/elsewhere"));
}

// Without XDG_RUNTIME_DIR, a name in /tmp that another user took first (a
// link planted there, or their own directory) leaves the user a directory
// in their home: said on standard error, and the lock still holds.
TEST_F(Module, ATakenRuntimeDirectoryInTmpGivesWayToOneInTheHome) {
    kernel_test::ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    for (const bool foreign_directory : {false, true}) {
        const std::string name = "kernel-taken-" + std::to_string(getpid()) + (foreign_directory ? "-d" : "-l");
        const fs::path shared = "/tmp/" + name + "-" + std::to_string(geteuid());
        if (foreign_directory) {
            if (geteuid() != 0) continue;  // only root can give a directory to another user
            fs::create_directory(shared);
            ASSERT_EQ(chown(shared.c_str(), 65534, 65534), 0);
        } else {
            fs::create_directory_symlink(tmp / "home", shared);
        }
        testing::internal::CaptureStderr();
        const std::optional<std::string> dir = win16::kernel::RuntimeDirectory(name, "headless");
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(dir);
        EXPECT_EQ(*dir, (fs::path(tmp / "home/.cache") / name / "runtime/headless").string());
        EXPECT_EQ(fs::status(*dir).permissions(), fs::perms::owner_all);
        EXPECT_NE(said.find(shared.string() + " is not this user's own directory"), std::string::npos) << said;
        EXPECT_TRUE(win16::kernel::ClaimInstance(name, "headless"));
        EXPECT_FALSE(ChildCouldClaim(name));
        win16::kernel::StopModule();
        fs::remove(shared);
        fs::remove_all(tmp / "home/.cache");
    }
}

TEST_F(Module, AModuleNameThatIsNoPlainFileNameHasNoRuntimeDirectory) {
    fs::create_directories(tmp / "run/inner");
    fs::permissions(tmp / "run", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    kernel_test::ScopedEnv runtime("XDG_RUNTIME_DIR", tmp / "run/inner");
    for (const std::string& name : std::vector<std::string>{"..", ".", ".hidden", "../x", "a/b", "", std::string(65, 'n')}) {
        EXPECT_FALSE(win16::kernel::IsPlainModuleName(name)) << name;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(win16::kernel::RuntimeDirectory(name, "headless")) << name;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot name a directory"), std::string::npos) << name;
        EXPECT_TRUE(win16::kernel::ClaimInstance(name, "headless")) << "no lock possible: the program may run";
    }
    EXPECT_EQ(fs::status(tmp / "run").permissions(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    for (const std::string name : {"nozos", "my-prog_2", "a.b"}) EXPECT_TRUE(win16::kernel::IsPlainModuleName(name)) << name;
}

}  // namespace
