// The C run-time functions on DOS paths, the time functions and the KERNEL
// string functions.
#include <sys/stat.h>
#include <utime.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

#include "kernel/dbcs.h"
#include "kernel/dos_find.h"
#include "kernel/time_source.h"
#include "kernel_fixture.h"
#include "win16/crt.h"
#include "win16/kernel.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kHyoUtf8 = "\xE8\xA1\xA8";  // 0x95 0x5C in code page 932
constexpr const char* kHyoCp932 = "\x95\x5C";

std::string MadeDirectory(const std::string& path) {
    fs::create_directories(path);
    return path;
}

class CrtDirectory : public testing::Test {
protected:
    kernel_test::TempDir tmp;
    kernel_test::ScopedEnv home{"HOME", tmp / "home"};
    kernel_test::ScopedWorkingDirectory cwd{MadeDirectory(tmp / "home/Sounds")};
};

TEST_F(CrtDirectory, GetcwdReportsTheDosForm) {
    char buffer[_MAX_PATH];
    ASSERT_NE(_getcwd(buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "C:\\Sounds");
    EXPECT_EQ(_getcwd(buffer, 9), nullptr);  // no room for the zero
    char* allocated = _getcwd(nullptr, 0);
    ASSERT_NE(allocated, nullptr);
    EXPECT_STREQ(allocated, "C:\\Sounds");
    std::free(allocated);
}

TEST_F(CrtDirectory, ChdirAndDrives) {
    char buffer[_MAX_PATH];
    EXPECT_EQ(_chdir("C:\\"), 0);
    EXPECT_STREQ(_getcwd(buffer, sizeof buffer), "C:\\");
    EXPECT_EQ(_chdir("SOUNDS"), 0);
    EXPECT_STREQ(_getcwd(buffer, sizeof buffer), "C:\\Sounds");
    EXPECT_EQ(_chdir("C:\\Nowhere"), -1);
    EXPECT_EQ(_getdrive(), 3);
    EXPECT_EQ(_chdrive(26), 0);
    EXPECT_EQ(_getdrive(), 26);
    EXPECT_STREQ(_getcwd(buffer, sizeof buffer), "Z:\\");
    EXPECT_EQ(_chdrive(3), 0);  // back where drive C: was left
    EXPECT_STREQ(_getcwd(buffer, sizeof buffer), "C:\\Sounds");
    EXPECT_EQ(_chdrive(4), -1);
}

struct SplitCase {
    std::string path, drive, dir, fname, ext;
};

TEST(CrtPath, SplitAndMakeAreInverse) {
    const std::string hyo = kHyoCp932;
    const SplitCase cases[] = {
        {"C:\\WORK\\nozos.exe", "C:", "\\WORK\\", "nozos", ".exe"},
        {"file.tar.gz", "", "", "file.tar", ".gz"},
        {"\\dir.d\\name", "", "\\dir.d\\", "name", ""},
        {".profile", "", "", "", ".profile"},
        {"a/b\\c", "", "a/b\\", "c", ""},
        {"C:" + hyo, "C:", "", hyo, ""},  // the second byte is no separator
        {"C:\\" + hyo + "\\" + hyo + ".WAV", "C:", "\\" + hyo + "\\", hyo, ".WAV"},
        {"Z:\\x.", "Z:", "\\", "x", "."},
    };
    for (const SplitCase& c : cases) {
        char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT], joined[_MAX_PATH];
        _splitpath(c.path.c_str(), drive, dir, fname, ext);
        EXPECT_EQ(drive, c.drive) << c.path;
        EXPECT_EQ(dir, c.dir) << c.path;
        EXPECT_EQ(fname, c.fname) << c.path;
        EXPECT_EQ(ext, c.ext) << c.path;
        _makepath(joined, drive, dir, fname, ext);
        EXPECT_EQ(joined, c.path);
    }
    char only_name[_MAX_FNAME];
    _splitpath("C:\\a\\b.c", nullptr, nullptr, only_name, nullptr);
    EXPECT_STREQ(only_name, "b");
}

TEST(CrtPath, MakepathAddsWhatIsMissing) {
    char path[_MAX_PATH];
    _makepath(path, "C", "WORK", "nozos", "ini");
    EXPECT_STREQ(path, "C:WORK\\nozos.ini");
    // A directory ending in a character whose second byte is 0x5C still
    // needs its backslash.
    _makepath(path, "C:", ("\\" + std::string(kHyoCp932)).c_str(), "x", ".ini");
    EXPECT_EQ(std::string(path), "C:\\" + std::string(kHyoCp932) + "\\x.ini");
    _makepath(path, nullptr, "", "name", nullptr);
    EXPECT_STREQ(path, "name");
    const std::string long_name(400, 'n');
    _makepath(path, "C:", "\\", long_name.c_str(), ".ext");
    EXPECT_EQ(std::string(path).size(), _MAX_PATH - 1u);
}

TEST(Wildcards, MatchAsWindowsReadsLongNames) {
    const struct {
        const char* pattern;
        std::string name;
        bool matches;
    } cases[] = {
        {"*.WAV", "chime.wav", true},  {"*.WAV", "chime.wave", false}, {"*.*", "README", true},
        {"CH?ME.*", "chime", true},    {"?.wav", kHyoCp932 + std::string(".wav"), true},
        {"a*b*c", "axxbyyc", true},    {"a*b*c", "axxbyy", false},      {"*.", "abc", true},
        {"*.", "a.b", false},          {"*", ".hidden", true},          {"\x83\x41*", "\x83\x61", false},
    };
    for (const auto& c : cases) EXPECT_EQ(win16::dbcs::MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

class FindFile : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(tmp / "home/snd/sub");
        for (const std::string name : {"CHIME.WAV", "bell.wav", "readme.txt", ".hidden.wav", "\xF0\x9F\x98\x80.wav"})
            kernel_test::WriteFile(tmp / ("home/snd/" + name), "12345");
        kernel_test::Touch(tmp / ("home/snd/" + std::string(kHyoUtf8) + ".WAV"));
    }
    std::vector<std::string> Names(const char* pattern, unsigned attrib) {
        std::vector<std::string> names;
        find_t found{};
        for (unsigned r = _dos_findfirst(pattern, attrib, &found); r == 0; r = _dos_findnext(&found))
            names.emplace_back(found.name);
        return names;
    }
    kernel_test::TempDir tmp;
    kernel_test::ScopedEnv home{"HOME", tmp / "home"};
    kernel_test::ScopedEnv tz{"TZ", "UTC0"};
};

TEST_F(FindFile, ListsMatchesInOrderWithoutHiddenOrUnspellableNames) {
    const std::string hyo_wav = kHyoCp932 + std::string(".WAV");
    EXPECT_EQ(Names("C:\\SND\\*.wav", _A_NORMAL), (std::vector<std::string>{"CHIME.WAV", "bell.wav", hyo_wav}));
    EXPECT_EQ(Names("C:\\snd\\*.*", _A_SUBDIR | _A_HIDDEN),
              (std::vector<std::string>{".", "..", ".hidden.wav", "CHIME.WAV", "bell.wav", "readme.txt", "sub", hyo_wav}));
    EXPECT_EQ(Names("c:\\snd\\chime.wav", _A_NORMAL), (std::vector<std::string>{"CHIME.WAV"}));
    const std::vector<std::string> root = Names("C:\\*.*", _A_SUBDIR);
    EXPECT_EQ(std::set<std::string>(root.begin(), root.end()), std::set<std::string>{"snd"}) << "a root has no . or ..";
}

TEST_F(FindFile, DescribesTheFile) {
    // 2001-02-03 04:05:06 UTC.
    const utimbuf times{981173106, 981173106};
    ASSERT_EQ(utime((tmp / "home/snd/bell.wav").c_str(), &times), 0);
    tzset();
    find_t found{};
    ASSERT_EQ(_dos_findfirst("C:\\snd\\BELL.WAV", _A_NORMAL, &found), 0u);
    EXPECT_EQ(found.size, 5);
    EXPECT_EQ(found.attrib, _A_NORMAL);
    EXPECT_EQ(found.wr_date, (21u << 9) | (2u << 5) | 3u);
    EXPECT_EQ(found.wr_time, (4u << 11) | (5u << 5) | 3u);
    EXPECT_EQ(_dos_findnext(&found), 18u);
    ASSERT_EQ(_dos_findfirst("C:\\snd\\s*", _A_SUBDIR, &found), 0u);
    EXPECT_EQ(found.attrib, _A_SUBDIR);
}

// Links are followed; what is no file or directory to DOS, or leads
// nowhere, is left out, whether the search looks at each file or only at
// the kinds the directory tells.
TEST_F(FindFile, FollowsLinksAndLeavesOutWhatIsNoFile) {
    const std::string dir = tmp / "home/snd";
    fs::create_symlink("bell.wav", dir + "/link.wav");
    fs::create_directory_symlink("sub", dir + "/tosub");
    fs::create_symlink("missing.wav", dir + "/dead.wav");
    ASSERT_EQ(mkfifo((dir + "/pipe.wav").c_str(), 0600), 0);
    EXPECT_EQ(Names("C:\\snd\\*.*", _A_SUBDIR),
              (std::vector<std::string>{".", "..", "CHIME.WAV", "bell.wav", "link.wav", "readme.txt", "sub", "tosub",
                                        std::string(kHyoCp932) + ".WAV"}));
    find_t found{};
    ASSERT_EQ(_dos_findfirst("C:\\snd\\link.wav", _A_NORMAL, &found), 0u);
    EXPECT_EQ(found.size, 5) << "the size of what the link leads to";
    for (const auto detail : {win16::kernel::EntryDetail::kKinds, win16::kernel::EntryDetail::kEverything}) {
        std::set<std::string> kinds;
        const auto entries = win16::kernel::FindDosEntries("C:\\snd\\*.*", _A_SUBDIR, detail);
        ASSERT_TRUE(entries);
        for (const auto& entry : *entries)
            kinds.insert(entry.name + ((entry.attrib & _A_SUBDIR) ? "/" : ""));
        EXPECT_EQ(kinds, (std::set<std::string>{"./", "../", "CHIME.WAV", "bell.wav", "link.wav", "readme.txt", "sub/",
                                                "tosub/", std::string(kHyoCp932) + ".WAV"}));
    }
}

TEST_F(FindFile, ReportsWhatIsMissing) {
    find_t found{};
    EXPECT_EQ(_dos_findfirst("C:\\snd\\*.mid", _A_NORMAL, &found), 2u);
    EXPECT_EQ(_dos_findfirst("C:\\nowhere\\*.*", _A_NORMAL, &found), 3u);
    EXPECT_EQ(_dos_findfirst("C:\\snd\\", _A_NORMAL, &found), 2u);
}

TEST(CrtTime, FollowsThePlatformClock) {
    kernel_test::ScopedEnv tz("TZ", "UTC0");
    tzset();
    win16::VirtualTimeSource clock(981173106000);  // 2001-02-03 04:05:06 UTC
    win16::SetTimeSource(&clock);
    clock.Pass(61500);
    time_t stored = 0;
    EXPECT_EQ(time(&stored), 981173167);
    EXPECT_EQ(stored, 981173167);
    const struct tm* local = localtime(&stored);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->tm_min, 6);
    EXPECT_EQ(local->tm_sec, 7);
    EXPECT_EQ(local->tm_year, 101);
    win16::SetTimeSource(nullptr);
}

// localtime keeps a minute's conversion; read second by second, as the clock
// reads it, across the times a zone changes, it must say what the C library
// says, and a time zone set afresh must take effect at once.
TEST(CrtTime, LocalTimeSecondBySecondIsTheLibrarys) {
    struct Window {
        const char* zone;
        time_t from;
        int seconds;
    };
    const Window windows[] = {
        {"Europe/Berlin", 1774745880, 240},  // 2026-03-29 01:58 CET, into summer time
        {"Europe/Berlin", 1792889880, 240},  // 2026-10-25 02:58 CEST, the hour repeated
        {"right/UTC", 1483228740, 180},      // 2016-12-31 23:59:00, a leap second
        {"America/St_Johns", 1772947680, 240},  // 2026-03-08, half-hour zone into summer time
        {"Australia/Lord_Howe", 1775314680, 240},  // 2026-04-05, half an hour back
        {"UTC0", 253402300740, 120},         // 9999-12-31 23:59:00, and on into year 10000
    };
    for (const Window& w : windows) {
        kernel_test::ScopedEnv tz("TZ", w.zone);
        tzset();
        for (int step = 0; step < w.seconds; ++step) {
            // Mostly forward, now and then back, as a corrected clock goes.
            const time_t t = w.from + step - (step % 37 == 36 ? 70 : 0);
            struct tm expected {};
            ASSERT_NE(localtime_r(&t, &expected), nullptr);
            const struct tm* got = win16_localtime(&t);
            ASSERT_NE(got, nullptr);
            const auto fields = [](const struct tm& m) {
                return std::vector<long>{m.tm_year, m.tm_mon, m.tm_mday, m.tm_hour, m.tm_min, m.tm_sec,
                                         m.tm_wday, m.tm_yday, m.tm_isdst, m.tm_gmtoff};
            };
            ASSERT_EQ(fields(*got), fields(expected)) << w.zone << " at " << t;
        }
    }
    const time_t noon = 1781870400;  // 2026-06-19 12:00:00 UTC
    kernel_test::ScopedEnv utc("TZ", "UTC0");
    tzset();
    EXPECT_EQ(win16_localtime(&noon)->tm_hour, 12);
    kernel_test::ScopedEnv tokyo("TZ", "Asia/Tokyo");
    tzset();
    EXPECT_EQ(win16_localtime(&noon)->tm_hour, 21) << "the same minute, in another zone";
}

TEST(KernelStrings, CompareAndWalkCodePage932) {
    EXPECT_EQ(lstrcmpi("IntervalTime", "INTERVALTIME"), 0);
    EXPECT_NE(lstrcmpi("\x83\x61", "\x83\x41"), 0);  // second bytes are not letters
    EXPECT_LT(lstrcmp("A", "a"), 0);
    EXPECT_GT(lstrcmpi("b", "A"), 0);
    EXPECT_EQ(lstrlen(nullptr), 0);
    char buffer[16];
    lstrcpy(buffer, "C:\\");
    EXPECT_EQ(lstrlen(lstrcat(buffer, "nozos.ini")), 12);

    const char text[] = "a\x95\x5C" "b";
    EXPECT_EQ(AnsiNext(text), text + 1);
    EXPECT_EQ(AnsiNext(text + 1), text + 3);
    EXPECT_EQ(AnsiPrev(text, text + 3), text + 1);
    EXPECT_EQ(AnsiPrev(text, text + 1), text);
    EXPECT_EQ(AnsiPrev(text, text), text);
    EXPECT_EQ(AnsiNext(text + 4), text + 4);
    EXPECT_TRUE(IsDBCSLeadByte(0x95));
    EXPECT_FALSE(IsDBCSLeadByte(0x5C));
}

}  // namespace
