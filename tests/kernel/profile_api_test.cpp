// The Windows profile functions on real files: values, limits, failures,
// crash safety, the cache and the per-user redirect.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "kernel/dospath.h"
#include "kernel/module_state.h"
#include "kernel/profile_store.h"
#include "kernel_fixture.h"
#include "win16/kernel.h"

namespace {

using kernel_test::WriteFile;

// The file once the burst of writes is over and they reached the disk.
std::string OnDisk(const std::string& path) {
    win16::kernel::WritePendingProfiles();
    return kernel_test::ReadFile(path);
}

size_t FilesIn(const std::string& dir) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

ino_t InodeOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

class ProfileApi : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(tmp / "home");
        std::filesystem::create_directories(tmp / "prog");
        win16::kernel::StartModule({tmp / "prog/nozos"});
    }
    void TearDown() override { win16::kernel::StopModule(); }

    // The DOS spelling of a file in the scratch directory.
    std::string Dos(const std::string& name) const { return *win16::dos::ToDosPath(tmp / name); }

    std::string ReadString(const char* key, const std::string& file, int size = 128, const char* def = "") {
        std::string buffer(static_cast<size_t>(size), '\x7F');
        const int n = GetPrivateProfileString("Sec", key, def, buffer.data(), size, Dos(file).c_str());
        EXPECT_EQ(buffer[static_cast<size_t>(n)], '\0');
        return buffer.substr(0, static_cast<size_t>(n));
    }

    kernel_test::TempDir tmp;
    kernel_test::ScopedEnv home{"HOME", tmp / "home"};
    kernel_test::ScopedEnv config{"XDG_CONFIG_HOME", tmp / "config"};
};

TEST_F(ProfileApi, IntegersReadAsSigned16Bit) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"-1", -1},   {"236", 236},  {"65535", -1}, {"70000", 4464}, {"12abc", 12},     {"abc", 0},
                 {"-", 0},     {"+5", 5},     {" 7 ", 7},    {"-32768", -32768}, {"32768", -32768}, {"", 42}};
    std::string file = "[Sec]\r\n";
    for (size_t i = 0; i < std::size(cases); ++i) file += "K" + std::to_string(i) + "=" + cases[i].text + "\r\n";
    WriteFile(tmp / "a.ini", file);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const UINT raw = GetPrivateProfileInt("Sec", ("K" + std::to_string(i)).c_str(), 42, Dos("a.ini").c_str());
        EXPECT_EQ(static_cast<SHORT>(raw), cases[i].value) << cases[i].text;
        EXPECT_EQ(static_cast<int>(raw), cases[i].value) << cases[i].text;
    }
    EXPECT_EQ(static_cast<SHORT>(GetPrivateProfileInt("Sec", "Missing", -100, Dos("a.ini").c_str())), -100);
    EXPECT_EQ(static_cast<SHORT>(GetPrivateProfileInt("Sec", "K0", -100, Dos("none.ini").c_str())), -100);
}

TEST_F(ProfileApi, StringsAreCutToTheBufferOnCharacterBoundaries) {
    WriteFile(tmp / "a.ini", "[Sec]\r\nText=abcdef\r\nKana=\x82\xA0\x82\xA2\r\n");
    EXPECT_EQ(ReadString("Text", "a.ini"), "abcdef");
    EXPECT_EQ(ReadString("Text", "a.ini", 4), "abc");
    EXPECT_EQ(ReadString("Text", "a.ini", 1), "");
    EXPECT_EQ(ReadString("Kana", "a.ini", 4), "\x82\xA0");  // never half of the second character
    EXPECT_EQ(ReadString("Missing", "a.ini", 4, "\x01"), "\x01");
    EXPECT_EQ(ReadString("Missing", "a.ini", 3, "defaults"), "de");
}

TEST_F(ProfileApi, NullKeyListsKeysAndNullSectionListsSections) {
    WriteFile(tmp / "a.ini", "[Sec]\r\nOne=1\r\nTwo=2\r\n[Next]\r\n");
    char buffer[32];
    const std::string file = Dos("a.ini");
    // The count covers each name's zero but not the list's final one.
    int n = GetPrivateProfileString("sec", nullptr, "", buffer, sizeof buffer, file.c_str());
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(n) + 1), std::string("One\0Two\0\0", 9));
    n = GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, file.c_str());
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(n) + 1), std::string("Sec\0Next\0\0", 10));
    // Too small: cut, still ending in two zeros, size - 2 reported.
    n = GetPrivateProfileString("Sec", nullptr, "", buffer, 7, file.c_str());
    EXPECT_EQ(n, 5);
    EXPECT_EQ(std::string(buffer, 7), std::string("One\0T\0\0", 7));
    // A whole section in one call, its values as a read gives them.
    n = GetPrivateProfileSection("SEC", buffer, sizeof buffer, file.c_str());
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(n) + 1), std::string("One=1\0Two=2\0\0", 13));
    EXPECT_EQ(GetPrivateProfileSection("None", buffer, sizeof buffer, file.c_str()), 0);
    EXPECT_EQ(buffer[0], '\0');
}

TEST_F(ProfileApi, WritesCreateDeleteKeysAndSections) {
    const std::string file = Dos("prog/NEW.INI");
    ASSERT_TRUE(WritePrivateProfileString("Sec", "A", "1", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("Sec", "B", "-1", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("Other", "C", "x", file.c_str()));
    EXPECT_EQ(OnDisk(tmp / "prog/NEW.INI"), "[Sec]\r\nA=1\r\nB=-1\r\n\r\n[Other]\r\nC=x\r\n");
    // A differently cased name finds the same file.
    ASSERT_TRUE(WritePrivateProfileString("SEC", "a", nullptr, Dos("prog/new.ini").c_str()));
    EXPECT_EQ(OnDisk(tmp / "prog/NEW.INI"), "[Sec]\r\nB=-1\r\n\r\n[Other]\r\nC=x\r\n");
    ASSERT_TRUE(WritePrivateProfileString("Other", nullptr, nullptr, file.c_str()));
    EXPECT_EQ(OnDisk(tmp / "prog/NEW.INI"), "[Sec]\r\nB=-1\r\n\r\n");
    EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, file.c_str()));  // a flush
    EXPECT_FALSE(WritePrivateProfileString("Sec", "Bad\r\nKey", "1", file.c_str()));
    EXPECT_EQ(OnDisk(tmp / "prog/NEW.INI"), "[Sec]\r\nB=-1\r\n\r\n");
}

TEST_F(ProfileApi, BareFileNameLiesInTheWindowsDirectory) {
    ASSERT_TRUE(WriteProfileString("windows", "Beep", "yes"));
    ASSERT_TRUE(WritePrivateProfileString("Sec", "A", "1", "mine.ini"));
    EXPECT_EQ(OnDisk(tmp / "config/nozos/WIN.INI"), "[windows]\r\nBeep=yes\r\n");
    EXPECT_EQ(OnDisk(tmp / "config/nozos/mine.ini"), "[Sec]\r\nA=1\r\n");
    char buffer[8];
    EXPECT_EQ(GetProfileString("Windows", "beep", "", buffer, sizeof buffer), 3);
    EXPECT_EQ(GetProfileInt("windows", "Missing", 7), 7u);
}

// A FIFO or a device where the file should be is no file: reading it must
// neither block nor read without end.
TEST_F(ProfileApi, WhatIsNotARegularFileReadsAsNoFile) {
    std::filesystem::create_directories(tmp / "prog");
    ASSERT_EQ(mkfifo((tmp / "prog/fifo.ini").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", tmp / "prog/zero.ini");
    alarm(10);  // a blocked read fails the test instead of hanging the suite
    for (const char* name : {"prog/fifo.ini", "prog/zero.ini"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(GetPrivateProfileInt("Sec", "A", 7, Dos(name).c_str()), 7u);
        char text[16] = "";
        EXPECT_EQ(GetPrivateProfileString("Sec", "B", "none", text, sizeof text, Dos(name).c_str()), 4);
        EXPECT_STREQ(text, "none");
    }
    alarm(0);
}

TEST_F(ProfileApi, FailedWritesReturnZeroAndLeaveTheDiskAlone) {
    std::filesystem::create_directories(tmp / "prog/dir.ini");
    EXPECT_FALSE(WritePrivateProfileString("Sec", "A", "1", Dos("prog/dir.ini").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "prog/dir.ini"));

    EXPECT_FALSE(WritePrivateProfileString("Sec", "A", "1", Dos("missing/a.ini").c_str()));
    EXPECT_FALSE(std::filesystem::exists(tmp / "missing"));

    // No write permission at all reads as DOS's read-only attribute, for
    // root too; an unchanged value does not hide it.
    WriteFile(tmp / "prog/ro.ini", "[Sec]\r\nA=1\r\n");
    std::filesystem::permissions(tmp / "prog/ro.ini", std::filesystem::perms::owner_read);
    EXPECT_FALSE(WritePrivateProfileString("Sec", "A", "2", Dos("prog/ro.ini").c_str()));
    EXPECT_FALSE(WritePrivateProfileString("Sec", "A", "1", Dos("prog/ro.ini").c_str()));
    EXPECT_EQ(OnDisk(tmp / "prog/ro.ini"), "[Sec]\r\nA=1\r\n");
    EXPECT_EQ(FilesIn(tmp / "prog"), 2u) << "a temporary file was left";
}

TEST_F(ProfileApi, FileOfAnotherUserIsReadOnly) {
    WriteFile(tmp / "prog/theirs.ini", "[Sec]\r\nA=1\r\n");
    std::filesystem::permissions(tmp.path(), std::filesystem::perms::all);
    std::filesystem::permissions(tmp / "prog", std::filesystem::perms::all);
    if (geteuid() != 0) GTEST_SKIP() << "needs root to hand the file to another user";
    const std::string file = Dos("prog/theirs.ini");
    // The directory is writable for everyone, so only access() stops the
    // rename that would replace the file.
    const int status = kernel_test::RunAsOrdinaryUser(tmp / "prog", [&] {
        return WritePrivateProfileString("Sec", "A", "2", file.c_str()) ? 1 : 0;
    });
    if (status == kernel_test::kCannotDropRoot) GTEST_SKIP() << "the scratch directory is out of nobody's reach";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(OnDisk(tmp / "prog/theirs.ini"), "[Sec]\r\nA=1\r\n");
}

TEST_F(ProfileApi, FullDiskKeepsTheOldFileWhole) {
    const std::string old_bytes = "[Sec]\r\nA=1\r\n; " + std::string(2000, 'c') + "\r\n";
    WriteFile(tmp / "prog/full.ini", old_bytes);
    const std::string file = Dos("prog/full.ini");
    const int status = kernel_test::RunInChild([&] {
        // A file size limit makes write() fail as a full disk would.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        return WritePrivateProfileString("Sec", "A", "2", file.c_str()) ? 1 : 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(OnDisk(tmp / "prog/full.ini"), old_bytes);
    EXPECT_EQ(FilesIn(tmp / "prog"), 1u) << "a temporary file was left";
}

TEST_F(ProfileApi, CacheSeesAnOutsideEdit) {
    const std::string file = Dos("prog/a.ini");
    ASSERT_TRUE(WritePrivateProfileString("Sec", "A", "1", file.c_str()));
    EXPECT_EQ(OnDisk(tmp / "prog/a.ini"), "[Sec]\r\nA=1\r\n");
    // Same size, rewritten in place: only the times tell.
    WriteFile(tmp / "prog/a.ini", "[Sec]\r\nA=2\r\n");
    EXPECT_EQ(GetPrivateProfileInt("Sec", "A", 0, file.c_str()), 2u);
    // An editor that renames a new file into place, adding a key.
    WriteFile(tmp / "prog/b.tmp", "[Sec]\r\nA=3\r\nHand=1\r\n");
    std::filesystem::rename(tmp / "prog/b.tmp", tmp / "prog/a.ini");
    ASSERT_TRUE(WritePrivateProfileString("Sec", "B", "4", file.c_str()));
    EXPECT_EQ(OnDisk(tmp / "prog/a.ini"), "[Sec]\r\nA=3\r\nHand=1\r\nB=4\r\n");
    std::filesystem::remove(tmp / "prog/a.ini");
    EXPECT_EQ(GetPrivateProfileInt("Sec", "A", 9, file.c_str()), 9u);
}

TEST_F(ProfileApi, ABurstOfWritesReachesTheDiskAsOneNewFile) {
    const std::string old_bytes = "; mine\r\n[Sec]\r\nA=0\r\n";
    WriteFile(tmp / "prog/a.ini", old_bytes);
    const std::string file = Dos("prog/a.ini");
    const ino_t before = InodeOf(tmp / "prog/a.ini");
    for (int i = 1; i <= 50; ++i)
        ASSERT_TRUE(WritePrivateProfileString("Sec", ("K" + std::to_string(i)).c_str(), "1", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("Sec", "A", "2", file.c_str()));
    EXPECT_EQ(GetPrivateProfileInt("Sec", "A", 0, file.c_str()), 2u) << "a read sees the burst's writes";
    EXPECT_EQ(GetPrivateProfileInt("Sec", "K50", 0, file.c_str()), 1u);
    EXPECT_EQ(kernel_test::ReadFile(tmp / "prog/a.ini"), old_bytes) << "nothing on disk before the burst ends";
    EXPECT_EQ(InodeOf(tmp / "prog/a.ini"), before);

    // Another program adds a key meanwhile: it stays, under this burst's.
    WriteFile(tmp / "prog/a.ini", "; mine\r\n[Sec]\r\nA=0\r\nTheirs=7\r\n");
    EXPECT_EQ(GetPrivateProfileInt("Sec", "Theirs", 0, file.c_str()), 7u);
    EXPECT_EQ(GetPrivateProfileInt("Sec", "A", 0, file.c_str()), 2u);
    const std::string after = OnDisk(tmp / "prog/a.ini");
    EXPECT_NE(InodeOf(tmp / "prog/a.ini"), before) << "replaced, not rewritten in place";
    const std::string merged = "; mine\r\n[Sec]\r\nA=2\r\nTheirs=7\r\nK1=1\r\n";
    EXPECT_EQ(after.substr(0, merged.size()), merged);
    EXPECT_NE(after.find("K50=1\r\n"), std::string::npos);
    EXPECT_EQ(FilesIn(tmp / "prog"), 1u) << "the temporary file is gone";
}

// A kill in the middle of a burst leaves its temporary file behind; the
// next write removes it, but not one that a live writer holds, nor a file
// that only looks alike.
TEST_F(ProfileApi, StaleTemporaryFilesGoAtTheNextWrite) {
    const std::string stale = tmp / "prog/.a.ini.0123456789ab.tmp";
    const std::string live = tmp / "prog/.a.ini.ba9876543210.tmp";
    const std::string other = tmp / "prog/.a.ini.0123456789ab.tmp.keep";
    for (const std::string& path : {stale, live, other}) WriteFile(path, "[Sec]\r\nA=");
    const int holder = open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    ASSERT_TRUE(WritePrivateProfileString("Sec", "A", "1", Dos("prog/a.ini").c_str()));
    EXPECT_EQ(OnDisk(tmp / "prog/a.ini"), "[Sec]\r\nA=1\r\n");
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(live));
    EXPECT_TRUE(std::filesystem::exists(other));
    close(holder);
}

TEST_F(ProfileApi, WritableProgramDirectoryKeepsTheFileBesideTheProgram) {
    const std::string file = Dos("prog/nozos.ini");
    ASSERT_TRUE(WritePrivateProfileString("Sec", "A", "1", file.c_str()));
    EXPECT_EQ(OnDisk(tmp / "prog/nozos.ini"), "[Sec]\r\nA=1\r\n");
    EXPECT_FALSE(std::filesystem::exists(tmp / "config/nozos/nozos.ini"));
}

// An installed program (PREFIX/bin with its data in PREFIX/share/<module>)
// keeps its settings per user even where this user could write PREFIX/bin;
// a program copied into some bin/ of its own still keeps them beside itself.
TEST_F(ProfileApi, InstalledProgramKeepsItsFileInTheUserCopy) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        const char* program;        // where the program runs from
        const char* data;           // a data directory made for it, or ""
        const char* link;           // a symbolic link to usr/, or ""
        bool per_user;
    };
    const Case cases[] = {
        {"installed", "usr/bin/nozos", "usr/share/nozos", "", true},
        {"run through a link to its prefix", "link/bin/nozos", "usr/share/nozos", "link", true},
        {"a bin/ without the data", "usr/bin/nozos", "", "", false},
        {"data of another program", "usr/bin/nozos", "usr/share/other", "", false},
        {"beside its data but not in bin/", "usr/tools/nozos", "usr/share/nozos", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(tmp / "usr");
        fs::remove_all(tmp / "link");
        fs::remove_all(tmp / "config");
        // The program's directory is always usr/<dir>; link/ reaches it through a link.
        const fs::path program_dir = tmp / "usr" / fs::path(c.program).parent_path().filename();
        fs::create_directories(program_dir);
        if (*c.data != '\0') fs::create_directories(tmp / c.data);
        if (*c.link != '\0') fs::create_directory_symlink(tmp / "usr", tmp / c.link);
        win16::kernel::StartModule({tmp / c.program});
        const std::string file = Dos((fs::path(c.program).parent_path() / "nozos.ini").string());
        ASSERT_TRUE(WritePrivateProfileString("Sec", "A", "1", file.c_str()));
        win16::kernel::WritePendingProfiles();
        EXPECT_EQ(fs::exists(tmp / "config/nozos/nozos.ini"), c.per_user);
        EXPECT_EQ(fs::exists(program_dir / "nozos.ini"), !c.per_user);
        EXPECT_EQ(GetPrivateProfileInt("Sec", "A", 0, file.c_str()), 1u);
        win16::kernel::StopModule();
    }
}

TEST_F(ProfileApi, UnwritableProgramDirectoryRedirectsToAUserCopy) {
    WriteFile(tmp / "prog/nozos.ini", "; shipped\r\n[Sec]\r\nA=1\r\n");
    namespace fs = std::filesystem;
    fs::permissions(tmp.path(), fs::perms::all);
    fs::permissions(tmp / "home", fs::perms::all);
    fs::permissions(tmp / "prog", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string file = Dos("prog/nozos.ini");
    const int status = kernel_test::RunAsOrdinaryUser(tmp / "prog", [&] {
        win16::kernel::StartModule({tmp / "prog/nozos"});
        EXPECT_EQ(GetPrivateProfileInt("Sec", "A", 0, file.c_str()), 1u) << "read from the original at first";
        EXPECT_TRUE(WritePrivateProfileString("Sec", "B", "2", file.c_str()));
        EXPECT_EQ(GetPrivateProfileInt("Sec", "B", 0, file.c_str()), 2u);
        char windows[128];
        EXPECT_GT(GetWindowsDirectory(windows, sizeof windows), 0u);
        EXPECT_EQ(windows, Dos("config/nozos"));
        win16::kernel::WritePendingProfiles();
        return testing::Test::HasFailure() ? 1 : 0;
    });
    if (status == kernel_test::kCannotDropRoot) GTEST_SKIP() << "the scratch directory is out of nobody's reach";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(OnDisk(tmp / "prog/nozos.ini"), "; shipped\r\n[Sec]\r\nA=1\r\n");
    EXPECT_EQ(OnDisk(tmp / "config/nozos/nozos.ini"), "; shipped\r\n[Sec]\r\nA=1\r\nB=2\r\n");
}

}  // namespace
