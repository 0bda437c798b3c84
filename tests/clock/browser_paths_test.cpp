// The sound file browser and the length of paths: a choice is stored whole
// or refused where it is made, the browser opens in a directory that fits,
// and a typed name with a directory part of its own is stored as found.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "clock_harness.h"
#include "dialog_helpers.h"
#include "res/resource.h"
#include "app/settings.h"
#include "shell/mainwnd.h"
#include "win16/crt.h"

namespace {

std::string DosWorkingDirectory() {
    char* cwd = _getcwd(nullptr, 0);
    std::string dos = cwd != nullptr ? cwd : "";
    std::free(cwd);
    return dos;
}

// The DOS spelling of a directory of the test's.
std::string DosPath(const std::filesystem::path& dir) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    std::string dos = DosWorkingDirectory();
    std::filesystem::current_path(before);
    return dos;
}

// A subdirectory of `base` whose DOS path is `length` bytes long.
std::filesystem::path DirectoryOfDosLength(const std::filesystem::path& base, size_t length) {
    const size_t base_length = DosPath(base).size();
    const std::filesystem::path dir = base / std::string(length - base_length - 1, 'd');
    std::filesystem::create_directory(dir);
    return dir;
}

// The alarm dialog with its wave sound chosen, and the browser opened from it.
struct OpenBrowser {
    HWND alarm;
    HWND browser;
};

OpenBrowser BrowseFromAlarm(ClockHarness& clock) {
    HWND alarm = OpenFromMenu(clock, IDM_ALARM1);
    Click(clock, alarm, IDC_ALARMSOUND_WAVE);
    clock.Call([=] { SendMessage(alarm, WM_COMMAND, IDC_BROWSE, 0); });
    return {alarm, GetActiveWindow()};
}

// 79 bytes fill the working-directory buffer; with 70 the file's name does
// not fit beside the directory in a stored path.
TEST(FileBrowser, AChoiceThatCannotBeStoredWholeIsRefusedWithAMessage) {
    for (size_t length : {79, 70}) {
        SCOPED_TRACE(length);
        const pid_t child = fork();
        if (child == 0) {
            ClockHarness clock("2026-12-21 10:07:00");
            const std::filesystem::path home = clock.ProgramDirectory();
            const std::filesystem::path deep = DirectoryOfDosLength(home, length);
            std::ofstream(deep / "chime.wav") << "RIFF";
            std::filesystem::current_path(home);
            clock.Start("-N");
            OpenBrowser open = BrowseFromAlarm(clock);
            Type(clock, open.browser, IDC_FILENAME, (deep.filename().string() + "\\").c_str());
            Click(clock, open.browser, IDC_CONFIRM);
            const size_t boxes = clock.Screen().MessageBoxes().size();
            Type(clock, open.browser, IDC_FILENAME, "CHIME");
            Click(clock, open.browser, IDC_CONFIRM);
            bool ok = IsWindow(open.browser) && clock.Screen().MessageBoxes().size() == boxes + 1 &&
                      clock.NewBox().find(Sjis("長すぎ")) != std::string::npos &&
                      Text(open.alarm, IDC_WAVENAME).empty();
            Click(clock, open.browser, IDC_CANCEL);
            Click(clock, open.alarm, IDC_CONFIRM);
            ok = ok && Settings.Alarm[0].AlarmWaveFileN[0] == '\0';
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

TEST(FileBrowser, StartedInADirectoryTooDeepItOpensInTheDeepestThatFits) {
    ClockHarness clock("2026-12-21 10:07:00");
    const std::filesystem::path fits = DirectoryOfDosLength(clock.ProgramDirectory(), 60);
    const std::filesystem::path deep = fits / std::string(40, 'e');
    std::filesystem::create_directory(deep);
    std::filesystem::current_path(deep);
    clock.Start("-N");
    OpenBrowser open = BrowseFromAlarm(clock);
    EXPECT_EQ(Text(open.browser, IDC_FILEPATH), DosPath(fits));
    Click(clock, open.browser, IDC_CANCEL);
    EXPECT_EQ(std::filesystem::current_path(), deep) << "the working directory is put back";
}

TEST(FileBrowser, ATypedNameWithADirectoryOfItsOwnIsStoredAsFound) {
    ClockHarness clock("2026-12-21 10:07:00");
    const std::filesystem::path home = clock.ProgramDirectory();
    std::filesystem::create_directories(home / "listed");
    std::filesystem::create_directories(home / "other");
    std::ofstream(home / "chime.wav") << "RIFF";
    std::ofstream(home / "other" / "bell.wav") << "RIFF";
    std::filesystem::current_path(home / "listed");
    clock.Start("-N");
    const std::string dos_home = DosPath(home);
    const std::pair<std::string, std::string> table[] = {
        {"..\\CHIME", dos_home + "\\chime.wav"},
        {dos_home + "\\OTHER\\BELL.WAV", dos_home + "\\other\\bell.wav"},
    };
    for (const auto& [typed, stored] : table) {
        SCOPED_TRACE(typed);
        OpenBrowser open = BrowseFromAlarm(clock);
        Type(clock, open.browser, IDC_FILENAME, typed.c_str());
        Click(clock, open.browser, IDC_CONFIRM);
        EXPECT_FALSE(IsWindow(open.browser));
        Click(clock, open.alarm, IDC_CONFIRM);
        EXPECT_EQ(std::string(Settings.Alarm[0].AlarmWaveFileN), stored);
        EXPECT_EQ(std::filesystem::current_path(), home / "listed");
        clock.RunUntilIdle();
    }
}

}  // namespace
