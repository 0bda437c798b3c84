#include "clock_harness.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "kernel/module.h"
#include "kernel/module_state.h"
#include "kernel/time_source.h"
#include "mmsystem/sound_system.h"

namespace {

std::filesystem::path MakeTemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nozos-test-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    if (made == nullptr) throw std::runtime_error("cannot make a temporary directory");
    return made;
}

win16::testing::RunnerOptions OptionsAt(const char* local_time) {
    win16::testing::RunnerOptions options;
    options.wall_start_ms = win16::ParseLocalTimeMs(local_time);
    if (options.wall_start_ms < 0) throw std::invalid_argument("not a local time");
    return options;
}

// The clock's globals are its program state; a second start in the same
// process would begin from the first one's.
void RequireFirstStartOfProcess() {
    static bool started = false;
    if (started) throw std::logic_error("the clock runs once per process: run tests through CTest");
    started = true;
}

}  // namespace

ClockHarness::ClockHarness(const char* local_time, win16::mmsystem::RecordingSink::Devices devices,
                           const std::string& program)
    : directory_(MakeTemporaryDirectory()),
      program_(directory_ / program),
      sound_(std::make_shared<win16::mmsystem::RecordingSink>(std::move(devices))),
      runner_(OptionsAt(local_time)) {
    std::filesystem::create_directory(directory_ / "run");
    setenv("XDG_RUNTIME_DIR", (directory_ / "run").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (directory_ / "config").c_str(), 1);
    std::filesystem::create_directories(ProgramDirectory());
    win16::kernel::StartModule({program_.string()});
    win16::mmsystem::SoundConfig sound;
    sound.output = win16::mmsystem::SoundConfig::Output::kRecording;
    sound.recording = sound_;
    win16::mmsystem::StartSound(sound);
    runner_.Headless().SetPrintMessageBoxes(false);
    runner_.Headless().KeepShownPixels();
}

ClockHarness::~ClockHarness() {
    runner_.Stop();
    win16::mmsystem::StopSound();
    win16::kernel::StopModule();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

void ClockHarness::WriteSettings(std::string_view bytes) const {
    std::ofstream(SettingsPath(), std::ios::binary) << bytes;
}

std::string ClockHarness::ReadSettings() const {
    std::ifstream in(SettingsPath(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void ClockHarness::Start(const char* command_line) {
    RequireFirstStartOfProcess();
    command_line_ = command_line;
    runner_.Start([this] { return WinMain(win16::kAppInstance, 0, command_line_.data(), SW_SHOWNORMAL); });
}

void ClockHarness::Close() {
    runner_.Call([] { PostMessage(FindWindow("Nozo Clock\xA5S", nullptr), WM_CLOSE, 0, 0); });
    runner_.RunUntilIdle();
}

std::vector<std::string> ClockHarness::SoundRequests() const { return SoundRequestsSince(0); }

std::vector<std::string> ClockHarness::SoundRequestsSince(uint64_t since) const {
    std::vector<std::string> names;
    for (const auto& request : sound_->requests())
        if (request.ms >= since) names.push_back(request.name);
    return names;
}

std::string ClockHarness::NewBox() {
    const auto& boxes = runner_.Headless().MessageBoxes();
    const bool came = boxes.size() > boxes_seen_;
    boxes_seen_ = boxes.size();
    return came ? boxes.back().text : "<no new box>";
}

std::string SettingsFile(const std::vector<std::string>& lines) {
    std::string file = "[Nozo Clock\xA5S]\r\n";
    for (const std::string& line : lines) file += line + "\r\n";
    return file;
}

// The keys of alarm n as a first start writes them.
static std::vector<std::string> AlarmLines(int n) {
    std::vector<std::string> lines;
    for (const char* line : {"AlarmEnable%d=0", "AlarmSound%d=121", "AlarmPopup%d=310", "AlarmMsgString%d=",
                             "AlarmHour%d=0", "AlarmMin%d=0", "AlarmLoop%d=0", "AlarmWaveFileN%d=",
                             "AlarmWindowAutoDestroy%d=0", "AlarmDayOrWeek%d=340", "AlarmWeek%d=0",
                             "AlarmEveryYear%d=0", "AlarmYear%d=-1", "AlarmMonth%d=-1", "AlarmDay%d=-1",
                             "AlarmEYear%d=0"}) {
        char text[64];
        snprintf(text, sizeof text, line, n);
        lines.push_back(text);
    }
    return lines;
}

std::string FirstStartFile() {
    std::vector<std::string> lines = {
        "IntervalTime=30", "PreChime=1", "NEndingOfWord=0", "HourZero=0", "Hour24=0", "TalkAmPm=1", "TimeSound=3",
        "NTimeWaveFile=", "AnimateIcon=1", "CaptionType=160", "ZeroHto12H=0", "GarbageCollection=0",
        "BringIconToTop=0", "TalkStartUp=0", "CommCheck=0", "RestorePosition=0", "HideIcon=0", "CheckMIDI=0",
        "SetVolume=0", "WaveVolume=10", "EnableAllAlarm=1", "SnoozeMinutes=5"};
    for (int n = 1; n <= 5; n++) {
        std::vector<std::string> alarm = AlarmLines(n);
        lines.insert(lines.end(), alarm.begin(), alarm.end());
    }
    return SettingsFile(lines);
}
