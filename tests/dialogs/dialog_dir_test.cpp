// DlgDirList and DlgDirSelect on a directory tree of the test's own: the
// listed directory becomes the working directory.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "dialog_fixture.h"
#include "kernel/dospath.h"
#include "win16/crt.h"
#include "win16/kernel.h"

namespace dialog_test {
namespace {

namespace fs = std::filesystem;

constexpr UINT kPlaces = DDL_DRIVES | DDL_DIRECTORY;

class DirectoryListTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        saved_cwd_ = fs::current_path();
        char pattern[] = "/tmp/dlgdir.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        base_ = pattern;
        for (const char* dir : {"Sounds", "Sounds/Deep", ".hidden", "表"}) fs::create_directory(base_ / fs::u8path(dir));
        for (const char* file : {"Sounds/chime.wav", "Sounds/BEEP.WAV", "Sounds/readme.txt", "表/a.wav", "file.wav", "notes.txt"}) {
            std::ofstream(base_ / fs::u8path(file)) << "x";
        }
        fs::current_path(base_);
        Open(IDD_FILES);
        SetDlgItemText(Dialog(), IDC_PATH, "untouched");
    }
    void TearDown() override {
        fs::current_path(saved_cwd_);
        fs::remove_all(base_);
        DialogTest::TearDown();
    }

    std::vector<std::string> Listed(UINT count_msg = LB_GETCOUNT, UINT text_msg = LB_GETTEXT, int id = IDC_FILELIST) {
        std::vector<std::string> entries;
        const int count = static_cast<int>(SendDlgItemMessage(Dialog(), id, count_msg, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[128] = {};
            SendDlgItemMessage(Dialog(), id, text_msg, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            entries.push_back(text);
        }
        return entries;
    }
    std::string PathLine() {
        char text[260] = {};
        GetDlgItemText(Dialog(), IDC_PATH, text, sizeof text);
        return text;
    }
    static std::string Dos(const fs::path& unix_path) { return win16::dos::ToDosPath(unix_path.string()).value(); }
    // DlgDirList on a copy of `text`, which it may change.
    BOOL List(std::string& text, UINT attributes = kPlaces) {
        char buffer[80] = {};
        lstrcpyn(buffer, text.c_str(), sizeof buffer);
        const BOOL ok = DlgDirList(Dialog(), buffer, IDC_FILELIST, IDC_PATH, attributes);
        text = buffer;
        return ok;
    }
    BOOL SelectEntry(const std::string& entry, char* out) {
        const LRESULT index = SendDlgItemMessage(Dialog(), IDC_FILELIST, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>(entry.c_str()));
        EXPECT_GE(index, 0) << entry;
        SendDlgItemMessage(Dialog(), IDC_FILELIST, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        return DlgDirSelect(Dialog(), out, IDC_FILELIST);
    }

    fs::path saved_cwd_;
    fs::path base_;
};

TEST_F(DirectoryListTest, APatternWithADirectoryListsThereAndKeepsThePattern) {
    std::string text = "sounds\\*.wav";  // the directory's name in another case
    ASSERT_TRUE(List(text));
    EXPECT_EQ(fs::current_path(), base_ / "Sounds");
    EXPECT_EQ(text, "*.wav");
    const std::vector<std::string> expected = {"BEEP.WAV", "chime.wav", "[..]", "[Deep]", "[-c-]", "[-z-]"};
    EXPECT_EQ(Listed(), expected);
    EXPECT_EQ(PathLine(), Dos(base_ / "Sounds"));
}

TEST_F(DirectoryListTest, ADirectoryNameListsEverythingThere) {
    std::string text = "Sounds\\Deep";
    ASSERT_TRUE(List(text));
    EXPECT_EQ(text, "*.*");
    text = "..\\..";
    ASSERT_TRUE(List(text));
    EXPECT_EQ(fs::current_path(), base_);
    const std::vector<std::string> expected = {"file.wav", "notes.txt", "[..]", "[Sounds]", Cp932("[表]"), "[-c-]", "[-z-]"};
    EXPECT_EQ(Listed(), expected) << "hidden directories stay out";
    // Files only, without the places.
    text = "*.wav";
    ASSERT_TRUE(List(text, DDL_READWRITE));
    EXPECT_EQ(Listed(), std::vector<std::string>{"file.wav"});
}

TEST_F(DirectoryListTest, TheSecondByteOfADoubleByteNameIsNoBackslash) {
    const std::string hyo = Cp932("表");
    ASSERT_EQ(hyo[1], '\\');
    std::string text = hyo;
    ASSERT_TRUE(List(text)) << "the name, though it seems to end in a backslash";
    EXPECT_EQ(fs::current_path(), base_ / fs::u8path("表"));
    fs::current_path(base_);
    text = hyo + "\\*.wav";
    ASSERT_TRUE(List(text));
    EXPECT_EQ(text, "*.wav");
    EXPECT_EQ(Listed().front(), "a.wav");
    EXPECT_EQ(PathLine(), Dos(base_ / fs::u8path("表")));
}

TEST_F(DirectoryListTest, AnythingElseFailsAndChangesNothing) {
    std::string text = "Sounds\\*.wav";
    ASSERT_TRUE(List(text));
    const std::vector<std::string> before = Listed();
    const std::string line = PathLine();
    for (const char* bad : {"readme.txt", "nowhere", "nowhere\\*.wav", "Q:\\*.*", "chime.wav"}) {
        std::string attempt = bad;
        EXPECT_FALSE(List(attempt)) << bad;
        EXPECT_EQ(attempt, bad) << "the text stays";
        EXPECT_EQ(fs::current_path(), base_ / "Sounds") << bad;
        EXPECT_EQ(Listed(), before) << bad;
        EXPECT_EQ(PathLine(), line) << bad;
    }
}

TEST_F(DirectoryListTest, ADriveNameGoesToThatDrive) {
    std::string text = "c:";
    ASSERT_TRUE(List(text));
    EXPECT_EQ(text, "*.*");
    char cwd[260];
    ASSERT_NE(_getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(std::string(cwd, 2), "C:");
}

TEST_F(DirectoryListTest, DlgDirSelectGivesDirectoriesAndDrivesBackAsPaths) {
    std::string text = "Sounds\\*.*";
    ASSERT_TRUE(List(text));
    char out[80];
    EXPECT_TRUE(SelectEntry("[Deep]", out));
    EXPECT_STREQ(out, "Deep\\");
    EXPECT_TRUE(SelectEntry("[..]", out));
    EXPECT_STREQ(out, "..\\");
    EXPECT_TRUE(SelectEntry("[-c-]", out));
    EXPECT_STREQ(out, "c:");
    EXPECT_FALSE(SelectEntry("readme.txt", out));
    EXPECT_STREQ(out, "readme.txt");

    SendDlgItemMessage(Dialog(), IDC_FILELIST, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    lstrcpy(out, "kept");
    EXPECT_FALSE(DlgDirSelect(Dialog(), out, IDC_FILELIST));
    EXPECT_STREQ(out, "kept") << "no selection, nothing copied";
}

TEST_F(DirectoryListTest, ComboBoxesListAndSelectTheSameWay) {
    char pattern[80] = "Sounds\\*.wav";
    ASSERT_TRUE(DlgDirListComboBox(Dialog(), pattern, IDC_COMBO, 0, kPlaces));
    EXPECT_STREQ(pattern, "*.wav");
    const std::vector<std::string> entries = Listed(CB_GETCOUNT, CB_GETLBTEXT, IDC_COMBO);
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[3], "[Deep]");
    SendDlgItemMessage(Dialog(), IDC_COMBO, CB_SETCURSEL, 3, 0);
    char out[80];
    EXPECT_TRUE(DlgDirSelectComboBox(Dialog(), out, IDC_COMBO));
    EXPECT_STREQ(out, "Deep\\");
    EXPECT_EQ(PathLine(), "untouched") << "no static was named";
}

TEST_F(DirectoryListTest, ListBoxDirAddsWhatTheAttributesAskFor) {
    fs::current_path(base_ / "Sounds");
    const HWND list = GetDlgItem(Dialog(), IDC_FILELIST);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(list, LB_DIR, DDL_DIRECTORY | DDL_EXCLUSIVE, reinterpret_cast<LPARAM>("*.*")), 1);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"[..]", "[Deep]"})) << "only directories";
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    SendMessage(list, LB_DIR, DDL_DIRECTORY, reinterpret_cast<LPARAM>("*.txt"));
    EXPECT_EQ(Listed(), std::vector<std::string>{"readme.txt"}) << "directories must match the pattern too";
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(list, LB_DIR, DDL_READWRITE, reinterpret_cast<LPARAM>("*.mid")), LB_ERR);
}

// A listing merges into what a sorted list holds already, in the list's
// order, and the selection stays on its item.
TEST_F(DirectoryListTest, ListBoxDirMergesIntoASortedListAndKeepsTheSelection) {
    fs::current_path(base_ / "Sounds");
    const HWND list = GetDlgItem(Dialog(), IDC_FILELIST);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (const char* item : {"[Zed]", "c.wav", "zz.txt"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessage(list, LB_SETCURSEL, 0, 0);  // c.wav, the first
    EXPECT_GE(SendMessage(list, LB_DIR, DDL_DIRECTORY, reinterpret_cast<LPARAM>("*.*")), 0);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"BEEP.WAV", "c.wav", "chime.wav", "readme.txt", "zz.txt", "[..]",
                                                  "[Deep]", "[Zed]"}));
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
}

}  // namespace
}  // namespace dialog_test
