// Two clocks of one user sharing one nozos.ini, as the desktop clock and
// the headless chime daemon do: this process runs one, a child process the
// other, each with a runtime directory of its own (one clock per display).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "clock_harness.h"
#include "res/resource.h"
#include "app/profile.h"
#include "app/settings.h"
#include "app/program.h"
#include "shell/winmain.h"

namespace {

std::string Line(const std::string& file, const std::string& key) {
    const size_t at = file.find("\r\n" + key + "=");
    if (at == std::string::npos) return "<missing>";
    const size_t start = at + 2;
    return file.substr(start, file.find("\r\n", start) - start);
}

// The other clock, in a child process: it runs each step it is sent (by
// number) and answers with what the step returns.
class OtherClock {
public:
    using Step = std::function<std::string(ClockHarness&)>;

    OtherClock(ClockHarness& clock, std::vector<Step> steps) {
        if (pipe(to_) != 0 || pipe(from_) != 0) throw std::runtime_error("no pipe");
        child_ = fork();
        if (child_ != 0) {
            close(to_[0]);
            close(from_[1]);
            return;
        }
        close(to_[1]);
        close(from_[0]);
        const std::string run = (clock.Directory() / "run-other").string();
        std::filesystem::create_directory(run);
        setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
        for (char step = 0; read(to_[0], &step, 1) == 1 && static_cast<size_t>(step) < steps.size();) {
            const std::string answer = steps[static_cast<size_t>(step)](clock) + "\n";
            (void)!write(from_[1], answer.data(), answer.size());
        }
        _exit(0);  // the harness and its directory belong to the parent
    }
    ~OtherClock() {
        close(to_[1]);
        close(from_[0]);
        waitpid(child_, nullptr, 0);
    }

    std::string Run(char step) {
        (void)!write(to_[1], &step, 1);
        std::string answer;
        for (char c = 0; read(from_[0], &c, 1) == 1 && c != '\n';) answer += c;
        return answer;
    }

private:
    int to_[2]{}, from_[2]{};
    pid_t child_ = -1;
};

bool IsChecked(UINT command) {
    return (GetMenuState(GetSystemMenu(MainWindow, FALSE), command, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

// The desktop clock sets an alarm while the daemon runs with a change of
// its own not yet saved. The daemon takes the alarm within ten seconds and
// keeps its own change; whichever ends last, neither undoes the other.
TEST(SharedSettingsFile, EachClockKeepsTheOthersChangesAndItsOwn) {
    ClockHarness clock;
    OtherClock daemon(clock, {
        [](ClockHarness& c) {
            c.Start("-N");
            c.Call([] { Settings.Hour24 = 1; });  // changed, as a dialog does, not yet saved
            return std::string("started");
        },
        [](ClockHarness& c) {
            c.RunFor(10000);
            std::string seen;
            c.Call([&] {
                char text[64];
                std::snprintf(text, sizeof text, "alarm %d at %d, checked %d, hour24 %d",
                              Settings.Alarm[0].AlarmEnable, Settings.Alarm[0].AlarmHour,
                              IsChecked(IDM_ALARM(0)) ? 1 : 0, Settings.Hour24);
                seen = text;
            });
            c.Close();
            return seen;
        },
    });
    clock.Start("-N");
    ASSERT_EQ(daemon.Run(0), "started");
    clock.Call([] {
        Settings.Alarm[0].AlarmEnable = 1;
        Settings.Alarm[0].AlarmHour = 7;
        SaveSettings(MainWindow);  // the alarm dialog's Set
    });
    EXPECT_EQ(daemon.Run(1), "alarm 1 at 7, checked 1, hour24 1");
    std::string file = clock.ReadSettings();
    EXPECT_EQ(Line(file, "AlarmEnable1"), "AlarmEnable1=1");
    EXPECT_EQ(Line(file, "AlarmHour1"), "AlarmHour1=7");
    EXPECT_EQ(Line(file, "Hour24"), "Hour24=1");

    clock.Close();  // before its next tick: it has not seen the daemon's Hour24
    file = clock.ReadSettings();
    EXPECT_EQ(Line(file, "Hour24"), "Hour24=1");
    EXPECT_EQ(Line(file, "AlarmEnable1"), "AlarmEnable1=1");
}

}  // namespace
