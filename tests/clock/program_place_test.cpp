// The program's own files lie beside the program file, whatever that file
// is called and however deep it lies: nozos.ini is read and written there
// and nowhere else, and help opens nozo.hlp from there.
#include <gtest/gtest.h>

#include "clock_harness.h"
#include "dialog_helpers.h"
#include "res/resource.h"
#include "shell/mainwnd.h"
#include "shell/winmain.h"
#include "app/program.h"
#include "app/help.h"

namespace {

struct PlaceCase {
    const char* name;
    std::string program;  // relative to the harness's directory
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

// A directory path of `levels` names of 60 characters each.
std::string DeepDirectory(int levels) {
    std::string path;
    for (int i = 0; i < levels; i++) path += std::string(59, static_cast<char>('a' + i)) + std::to_string(i % 10) + "/";
    return path;
}

std::vector<std::filesystem::path> SettingsFilesUnder(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.path().filename() == "nozos.ini") found.push_back(entry.path());
    return found;
}

class ProgramPlace : public testing::TestWithParam<PlaceCase> {};

TEST_P(ProgramPlace, SettingsAndHelpLieBesideTheProgramFile) {
    ClockHarness clock("2026-12-21 10:07:00", {}, GetParam().program);
    std::filesystem::create_symlink(NOZOS_TEST_WINHELP, clock.ProgramDirectory() / "winhelp");
    std::filesystem::create_symlink(NOZOS_TEST_HELPFILE, clock.ProgramDirectory() / "nozo.hlp");
    clock.WriteSettings(SettingsFile({"CaptionType=161"}));
    clock.Start("-N");
    char title[40];
    GetWindowText(MainWindow, title, sizeof title);
    EXPECT_STREQ(title, "10:07 AM") << "the settings beside the program were not read";

    const size_t boxes = clock.Screen().MessageBoxes().size();
    clock.Call([] { SendMessage(MainWindow, WM_SYSCOMMAND, IDM_HELP, 0); });
    EXPECT_EQ(clock.Screen().MessageBoxes().size(), boxes) << clock.NewBox();
    EXPECT_EQ(HelpOpen, 1);

    clock.Close();
    EXPECT_EQ(SettingsFilesUnder(clock.Directory()), std::vector<std::filesystem::path>{clock.SettingsPath()});
}

// A program file that code page 932 cannot spell has no DOS name: its
// settings go to the per-user directory, and nowhere else.
TEST(Settings, AProgramFileWithoutADosNameKeepsItsSettingsInThePerUserDirectory) {
    ClockHarness clock("2026-12-21 10:07:00", {}, "\xC3\xA9t\xC3\xA9/nozos");  // été
    clock.Start("-N");
    clock.Close();
    EXPECT_EQ(SettingsFilesUnder(clock.Directory()),
              std::vector<std::filesystem::path>{clock.Directory() / "config" / "nozos" / "nozos.ini"});
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ProgramPlace,
    testing::Values(PlaceCase{"Renamed", "nozoclock"}, PlaceCase{"RenamedWithAnExtension", "bin/Nozo Clock.exe"},
                    // Past the 80 bytes of a DOS path, and past 260.
                    PlaceCase{"TwoLevelsDeep", DeepDirectory(2) + "nozos"},
                    PlaceCase{"TwelveLevelsDeep", DeepDirectory(12) + "nozos"}),
    [](const testing::TestParamInfo<PlaceCase>& param) { return std::string(param.param.name); });

}  // namespace
