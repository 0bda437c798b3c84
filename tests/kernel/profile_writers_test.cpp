// Profile files that another process writes while this one saves: an
// editor that writes in place (truncates, then writes) and one that renames
// a new file over the old one, each at the worst moment of a save.
//
// This test program stands in for fsync(), so that the other process can
// be made to act exactly while a new file or its directory goes to the
// disk: the two gaps of a save that no timing can hit reliably.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

#include "kernel/dospath.h"
#include "kernel/module_state.h"
#include "kernel/profile_store.h"
#include "kernel_fixture.h"
#include "win16/kernel.h"

namespace {

// What the next fsync() of a file of this kind does first.
enum class Gap { kNone, kNewFileSynced, kDirectorySynced };
std::atomic<Gap> armed_gap = Gap::kNone;
std::function<void()> other_program;

}  // namespace

extern "C" int fsync(int fd) {
    struct stat info {};
    if (armed_gap != Gap::kNone && fstat(fd, &info) == 0) {
        const Gap gap = S_ISDIR(info.st_mode) ? Gap::kDirectorySynced : Gap::kNewFileSynced;
        if (gap == armed_gap.load()) {
            armed_gap = Gap::kNone;
            other_program();
        }
    }
    return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

using kernel_test::ReadFile;
using kernel_test::WriteFile;

// Many sections of other programs around this one's, as a shared file has.
std::string SharedFile(const std::string& theirs) {
    std::string bytes = "; shared\r\n";
    for (int i = 0; i < 40; ++i) bytes += "[Other" + std::to_string(i) + "]\r\nkey=" + std::to_string(i) + "\r\n\r\n";
    return bytes + "[Sec]\r\nMine=0\r\nTheirs=" + theirs + "\r\n";
}

size_t SectionsIn(const std::string& bytes) {
    size_t count = 0;
    for (size_t at = bytes.find("\n["); at != std::string::npos; at = bytes.find("\n[", at + 1)) ++count;
    return count;
}

// Runs `edit` in another process and waits for it to end.
void InAnotherProcess(const std::function<void()>& edit) {
    const pid_t child = fork();
    if (child == 0) {
        edit();
        _exit(0);
    }
    waitpid(child, nullptr, 0);
}

// Another program's editor, writing the whole file into the same inode in
// two steps with a pause between; `started` is written once the first
// part is on disk.
void WriteInPlaceSlowly(const std::string& path, const std::string& bytes, int started, useconds_t pause) {
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
    const size_t half = bytes.size() / 8;
    (void)!write(fd, bytes.data(), half);
    (void)!write(started, "!", 1);
    usleep(pause);
    (void)!write(fd, bytes.data() + half, bytes.size() - half);
    close(fd);
}

// The same, renamed into place as `sed -i` does.
void RenameIntoPlace(const std::string& path, const std::string& bytes) {
    WriteFile(path + ".sed", bytes);
    std::filesystem::rename(path + ".sed", path);
}

class ProfileWriters : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(tmp / "prog");
        win16::kernel::StartModule({tmp / "prog/nozos"});
        WriteFile(path, SharedFile("0"));
        // Read once, as a running program has.
        ASSERT_EQ(GetPrivateProfileInt("Sec", "Mine", 9, file.c_str()), 0u);
    }
    void TearDown() override {
        armed_gap = Gap::kNone;
        win16::kernel::StopModule();
    }

    void Save(const char* mine) {
        ASSERT_TRUE(WritePrivateProfileString("Sec", "Mine", mine, file.c_str()));
        win16::kernel::WritePendingProfiles();
    }

    kernel_test::TempDir tmp;
    kernel_test::ScopedEnv home{"HOME", tmp / "home"};
    kernel_test::ScopedEnv config{"XDG_CONFIG_HOME", tmp / "config"};
    const std::string path = tmp / "prog/a.ini";
    const std::string file = *win16::dos::ToDosPath(path);
};

// The save comes while the editor is halfway: what it reads then is not
// the file, and renaming a file made from it over the editor's would lose
// everything the editor had still to write. An editor held up for longer
// than a file takes to settle (a busy machine) leaves a file that lacks
// sections: that is given longer.
TEST_F(ProfileWriters, ASaveWaitsForAnEditorWritingInPlace) {
    for (const useconds_t pause : {20000u, 200000u}) {
        SCOPED_TRACE(pause);
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t editor = fork();
        if (editor == 0) {
            WriteInPlaceSlowly(path, SharedFile(std::to_string(pause)), started[1], pause);
            _exit(0);
        }
        char byte = 0;
        ASSERT_EQ(read(started[0], &byte, 1), 1);
        Save("1");
        waitpid(editor, nullptr, 0);
        const std::string after = ReadFile(path);
        EXPECT_EQ(SectionsIn(after), 41u) << after;
        EXPECT_NE(after.find("\r\nMine=1\r\nTheirs=" + std::to_string(pause) + "\r\n"), std::string::npos) << after;
        close(started[0]);
        close(started[1]);
    }
}

struct GapCase {
    const char* name;
    Gap gap;
    bool in_place;
};

void PrintTo(const GapCase& c, std::ostream* out) { *out << c.name; }

class EditInTheGap : public ProfileWriters, public testing::WithParamInterface<GapCase> {};

// Another program changes the file while this one's new file goes to the
// disk, or renames its own over it right after this one's rename: its edit
// must survive this save and the next.
TEST_P(EditInTheGap, SurvivesThisSaveAndTheNext) {
    const GapCase& c = GetParam();
    other_program = [&] {
        InAnotherProcess([&] {
            if (c.in_place)
                WriteFile(path, SharedFile("2"));
            else
                RenameIntoPlace(path, SharedFile("2"));
        });
    };
    armed_gap = c.gap;
    Save("1");
    EXPECT_EQ(armed_gap, Gap::kNone) << "the other program never ran";
    Save("3");
    const std::string after = ReadFile(path);
    EXPECT_EQ(SectionsIn(after), 41u) << after;
    EXPECT_NE(after.find("\r\nMine=3\r\nTheirs=2\r\n"), std::string::npos) << after;
}

INSTANTIATE_TEST_SUITE_P(
    ProfileWriters, EditInTheGap,
    testing::Values(GapCase{"InPlaceWhileOursIsSynced", Gap::kNewFileSynced, true},
                    GapCase{"RenamedWhileOursIsSynced", Gap::kNewFileSynced, false},
                    GapCase{"RenamedRightAfterOurRename", Gap::kDirectorySynced, false}),
    [](const testing::TestParamInfo<GapCase>& param) { return std::string(param.param.name); });

}  // namespace
