// WinHelp: what it refuses, and the viewer it starts and ends.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "dialog_fixture.h"
#include "help/help_channel.h"
#include "help/help_file.h"
#include "help/winhelp.h"
#include "kernel/dospath.h"
#include "kernel/module_state.h"

namespace dialog_test {
namespace {

namespace fs = std::filesystem;

std::string Dos(const std::string& unix_path) { return win16::dos::ToDosPath(unix_path).value(); }

// Waits (for long, in real time) until the process has ended.
bool Ends(pid_t pid) {
    for (int i = 0; i < 500; ++i) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno == ECHILD)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

class WinHelpTest : public DialogTest {
protected:
    void TearDown() override {
        WinHelp(0, nullptr, HELP_QUIT, 0);
        win16::kernel::StopModule();
        DialogTest::TearDown();
    }
    // The program file that WinHelp looks beside.
    void RunAs(const std::string& program) { win16::kernel::StartModule({program}); }
};

TEST_F(WinHelpTest, AMissingFileOrViewerOrAnUnknownCommandFails) {
    RunAs(WINHELP_PATH);
    EXPECT_FALSE(WinHelp(Owner(), "C:\\no\\such\\file.hlp", HELP_INDEX, 0));
    EXPECT_FALSE(WinHelp(Owner(), Dos(HELP_SOURCE_DIR "/sample.hlp.txt").c_str(), HELP_INDEX, 0)) << "no help file";
    EXPECT_FALSE(WinHelp(Owner(), Dos(TEST_HELP_FILE).c_str(), HELP_KEY, 0));
    EXPECT_FALSE(WinHelp(Owner(), nullptr, HELP_CONTEXT, 1));
    RunAs("/nonexistent/program");
    EXPECT_FALSE(WinHelp(Owner(), Dos(TEST_HELP_FILE).c_str(), HELP_CONTEXT, 3000)) << "no viewer beside the program";
    EXPECT_FALSE(win16::help::RunningViewer());
    EXPECT_TRUE(WinHelp(Owner(), nullptr, HELP_QUIT, 0)) << "nothing to end is no failure";
}

// Refused at once, each of them: never a wait on a FIFO, a read without end,
// a file's worth of memory for a sparse gigabyte, or an exception.
TEST_F(WinHelpTest, WhatIsNotAHelpFileOfSaneSizeFailsAtOnce) {
    RunAs(WINHELP_PATH);
    const fs::path dir = fs::temp_directory_path() / ("nozos-help-" + std::to_string(getpid()));
    fs::create_directories(dir / "folder.hlp");
    ASSERT_EQ(mkfifo((dir / "fifo.hlp").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero.hlp");
    std::ofstream(dir / "huge.hlp") << "W16HLP";
    fs::resize_file(dir / "huge.hlp", 1ull << 30);
    fs::copy_file(TEST_HELP_FILE, dir / "cut.hlp");
    fs::resize_file(dir / "cut.hlp", fs::file_size(dir / "cut.hlp") - 1);
    for (const char* name : {"folder.hlp", "fifo.hlp", "zero.hlp", "huge.hlp", "cut.hlp"}) {
        EXPECT_FALSE(WinHelp(Owner(), Dos((dir / name).string()).c_str(), HELP_INDEX, 0)) << name;
        EXPECT_FALSE(win16::help::ReadHelpFile((dir / name).string())) << name;
    }
    EXPECT_FALSE(win16::help::RunningViewer());
    fs::remove_all(dir);
}

TEST_F(WinHelpTest, TheViewerStartsOnceAndEndsWithQuit) {
    setenv("NOZOS_DISPLAY", "none", 1);
    RunAs(WINHELP_PATH);
    const std::string file = Dos(TEST_HELP_FILE);
    ASSERT_TRUE(WinHelp(Owner(), file.c_str(), HELP_CONTEXT, 3000));
    const std::optional<pid_t> viewer = win16::help::RunningViewer();
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(WinHelp(Owner(), file.c_str(), HELP_CONTEXT, 4000));
    EXPECT_TRUE(WinHelp(Owner(), file.c_str(), HELP_INDEX, 0));
    EXPECT_EQ(win16::help::RunningViewer(), viewer) << "the same viewer takes every request";
    EXPECT_TRUE(WinHelp(Owner(), file.c_str(), HELP_QUIT, 0));
    EXPECT_FALSE(win16::help::RunningViewer());
    EXPECT_TRUE(Ends(*viewer));
}

// A viewer that ends by itself (its window closed) is reaped while the
// program waits for messages, not only at the next help request.
bool IsZombieOrGone(pid_t pid, bool* zombie) {
    *zombie = false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const size_t paren = line.rfind(')');
    *zombie = paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] == 'Z';
    return *zombie;
}

TEST_F(WinHelpTest, AViewerThatEndsIsReapedWhileTheProgramWaits) {
    setenv("NOZOS_DISPLAY", "none", 1);
    RunAs(WINHELP_PATH);
    ASSERT_TRUE(WinHelp(Owner(), Dos(TEST_HELP_FILE).c_str(), HELP_INDEX, 0));
    const pid_t viewer = win16::help::RunningViewer().value();
    kill(viewer, SIGTERM);
    bool zombie = false;
    for (int i = 0; i < 250 && !(IsZombieOrGone(viewer, &zombie) && !zombie); ++i) {
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(zombie) << "the ended viewer is left a zombie";
    EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(viewer)));
}

// An installed program: PREFIX/bin/<program>, the viewer among its helpers
// in PREFIX/libexec/<module>/ (or the older PREFIX/lib/<module>/), and the
// help file in PREFIX/share/<module>/.
TEST_F(WinHelpTest, AnInstalledProgramFindsItsHelpInItsDataDirectory) {
    setenv("NOZOS_DISPLAY", "none", 1);
    for (const char* helpers : {"libexec", "lib"}) {
        SCOPED_TRACE(helpers);
        char pattern[] = "/tmp/winhelp-prefix-XXXXXX";
        const fs::path prefix = mkdtemp(pattern);
        fs::create_directories(prefix / "bin");
        fs::create_directories(prefix / "share" / "myprog");
        fs::create_directories(prefix / helpers / "myprog");
        fs::create_symlink(WINHELP_PATH, prefix / helpers / "myprog" / "winhelp");
        fs::copy_file(TEST_HELP_FILE, prefix / "share" / "myprog" / "my.hlp");
        RunAs((prefix / "bin" / "myprog").string());
        const std::string beside = Dos((prefix / "bin" / "my.hlp").string());
        EXPECT_TRUE(WinHelp(Owner(), beside.c_str(), HELP_INDEX, 0));
        EXPECT_TRUE(win16::help::RunningViewer());
        EXPECT_FALSE(WinHelp(Owner(), Dos((prefix / "bin" / "other.hlp").string()).c_str(), HELP_INDEX, 0));
        EXPECT_TRUE(WinHelp(Owner(), nullptr, HELP_QUIT, 0));
        fs::remove_all(prefix);
    }
}

TEST(HelpChannel, RequestLines) {
    using win16::help::ParseHelpRequest;
    EXPECT_EQ(ParseHelpRequest("index")->command, static_cast<UINT>(HELP_INDEX));
    EXPECT_EQ(ParseHelpRequest("quit\r")->command, static_cast<UINT>(HELP_QUIT));
    const auto context = ParseHelpRequest("context 4000");
    ASSERT_TRUE(context);
    EXPECT_EQ(context->command, static_cast<UINT>(HELP_CONTEXT));
    EXPECT_EQ(context->context, 4000u);
    for (const char* bad : {"", "context", "context x", "context 12a", "contexts 1", "Index"}) {
        EXPECT_FALSE(ParseHelpRequest(bad)) << bad;
    }
}

}  // namespace
}  // namespace dialog_test
