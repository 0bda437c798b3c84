// DOS paths over the Unix tree: drives, case-insensitive look-up, code
// page 932 names (with a second byte that is a backslash), "." and "..".
#include "kernel/dospath.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kernel_fixture.h"

namespace {

namespace fs = std::filesystem;

// "表" is 0x95 0x5C in code page 932: its second byte is a backslash.
constexpr const char* kHyoUtf8 = "\xE8\xA1\xA8";
constexpr const char* kHyoCp932 = "\x95\x5C";

class DosPath : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(tmp / "home/Sounds");
        fs::create_directories(tmp / ("home/" + std::string(kHyoUtf8)));
        fs::create_directories(tmp / "home2");
        fs::create_directories(tmp / "home/Dup/ABC");
        fs::create_directories(tmp / "home/Dup/abc");
        kernel_test::Touch(tmp / "home/Sounds/chime.wav");
        kernel_test::Touch(tmp / ("home/" + std::string(kHyoUtf8) + "/a.wav"));
    }
    std::string Home(const std::string& rest = "") const { return rest.empty() ? tmp / "home" : tmp / ("home/" + rest); }

    kernel_test::TempDir tmp;
    kernel_test::ScopedEnv home{"HOME", tmp / "home"};
};

TEST_F(DosPath, AbsolutePathsFindTheirFilesWhateverTheCase) {
    const std::string hyo = kHyoCp932;
    const struct {
        std::string dos;
        std::optional<std::string> unix_path;
    } cases[] = {
        {"C:\\", Home()},
        {"c:\\SOUNDS\\CHIME.WAV", Home("Sounds/chime.wav")},
        {"C:/Sounds/chime.wav", Home("Sounds/chime.wav")},
        {"C:\\\\Sounds\\\\.\\chime.wav", Home("Sounds/chime.wav")},
        {"C:\\Sounds\\New.Wav", Home("Sounds/New.Wav")},  // a new file keeps its spelling
        {"C:\\sounds\\..\\..\\..", Home()},                // ".." stops at the drive's root
        {"C:\\" + hyo + "\\A.WAV", Home(std::string(kHyoUtf8) + "/a.wav")},
        {"C:\\Dup\\ABC", Home("Dup/ABC")},
        {"C:\\Dup\\Abc", Home("Dup/ABC")},  // of two spellings the first in byte order
        {"Z:\\", "/"},
        {"z:\\usr\\..\\etc", "/etc"},
        {"D:\\x", std::nullopt},
        {"C:\\\x81", std::nullopt},  // half a character is no name
    };
    for (const auto& c : cases) EXPECT_EQ(win16::dos::ToUnixPath(c.dos), c.unix_path) << c.dos;
}

TEST_F(DosPath, RelativePathsStartAtTheWorkingDirectory) {
    kernel_test::ScopedWorkingDirectory cwd(Home("Sounds"));
    EXPECT_EQ(win16::dos::ToUnixPath("CHIME.WAV"), Home("Sounds/chime.wav"));
    EXPECT_EQ(win16::dos::ToUnixPath(""), Home("Sounds"));
    EXPECT_EQ(win16::dos::ToUnixPath("..\\" + std::string(kHyoCp932) + "\\a.wav"),
              Home(std::string(kHyoUtf8) + "/a.wav"));
    EXPECT_EQ(win16::dos::ToUnixPath("\\"), Home());  // the root of the current drive
    EXPECT_EQ(win16::dos::ToUnixPath("c:chime.wav"), Home("Sounds/chime.wav"));
    EXPECT_EQ(win16::dos::CurrentDrive(), 'C');
}

TEST_F(DosPath, UnixPathsGetTheirDosSpelling) {
    const struct {
        std::string unix_path;
        std::optional<std::string> dos;
    } cases[] = {
        {Home(), "C:\\"},
        {Home("Sounds/chime.wav"), "C:\\Sounds\\chime.wav"},
        {Home("Sounds/./x/../chime.wav"), "C:\\Sounds\\chime.wav"},
        {Home(kHyoUtf8), "C:\\" + std::string(kHyoCp932)},
        {"/", "Z:\\"},
        {"/usr/lib", "Z:\\usr\\lib"},
        {tmp / "home2", *win16::dos::ToDosPath(tmp.path()) + "\\home2"},  // not under $HOME
        {Home("\xF0\x9F\x98\x80.wav"), std::nullopt},                     // no code page 932 spelling
        {Home("a\\b"), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(win16::dos::ToDosPath(c.unix_path), c.dos) << c.unix_path;
    EXPECT_EQ(win16::dos::ToDosPath(tmp / "home2")->substr(0, 3), "Z:\\");
}

TEST_F(DosPath, BothWaysAgree) {
    for (const std::string& unix_path : {Home("Sounds/chime.wav"), Home(std::string(kHyoUtf8) + "/a.wav"), tmp.path()}) {
        const std::optional<std::string> dos = win16::dos::ToDosPath(unix_path);
        ASSERT_TRUE(dos) << unix_path;
        EXPECT_EQ(win16::dos::ToUnixPath(*dos), unix_path);
    }
}

TEST_F(DosPath, HomeWithTrailingSlashOrUnsetStillMakesDriveC) {
    {
        kernel_test::ScopedEnv slash("HOME", Home() + "/");
        EXPECT_EQ(win16::dos::ToDosPath(Home("Sounds")), "C:\\Sounds");
    }
    kernel_test::ScopedEnv unset("HOME", std::nullopt);
    EXPECT_TRUE(win16::dos::DriveRoot('C'));  // from the password database
    EXPECT_EQ(win16::dos::DriveRoot('c'), win16::dos::HomeDirectory());
}

}  // namespace
