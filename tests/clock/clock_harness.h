// The whole clock in-process on the headless platform: a temporary
// directory holding the program file's place (so nozos.ini lies there), a
// virtual clock set to a local time, a recording sound backend and scripted
// message boxes. Each test runs in a process of its own (the clock's state
// is global), so a harness is made once per test.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include "mmsystem/recording_sink.h"
#include "testing/program_runner.h"

class ClockHarness {
public:
    // `local_time` is "YYYY-MM-DD HH:MM:SS"; `program` is the program file,
    // relative to the harness's directory (its directories are made).
    explicit ClockHarness(const char* local_time = "2026-12-20 13:47:00",
                          win16::mmsystem::RecordingSink::Devices devices = {}, const std::string& program = "nozos");
    ~ClockHarness();

    // The harness's own directory: the program's, unless told otherwise.
    const std::filesystem::path& Directory() const { return directory_; }
    std::filesystem::path ProgramDirectory() const { return program_.parent_path(); }
    std::filesystem::path SettingsPath() const { return ProgramDirectory() / "nozos.ini"; }
    void WriteSettings(std::string_view bytes) const;
    std::string ReadSettings() const;

    // Runs WinMain with this command line until the program first waits.
    void Start(const char* command_line = "-N");
    void RunFor(uint64_t ms) { runner_.RunFor(ms); }
    void RunUntilIdle() { runner_.RunUntilIdle(); }
    win16::testing::CallResult Call(std::function<void()> fn) { return runner_.Call(std::move(fn)); }
    bool Finished() const { return runner_.Finished(); }
    int ExitCode() const { return runner_.ExitCode(); }
    // Closes the clock as the task list would and lets it end.
    void Close();

    win16::testing::ProgramRunner& Runner() { return runner_; }
    win16::testing::ScriptedPresentation& Screen() { return runner_.Headless(); }
    win16::mmsystem::RecordingSink& Sound() { return *sound_; }

    // The text (code page 932) of the newest message box that came since the
    // last call; "<no new box>" when none came, so that a test never takes
    // an earlier box, or none, for the one it expects.
    std::string NewBox();

    // The resource names of the sounds requested, in order ("-" for a stop).
    std::vector<std::string> SoundRequests() const;
    // The same, only those requested after virtual millisecond `since`.
    std::vector<std::string> SoundRequestsSince(uint64_t since) const;
    uint64_t Now() { return runner_.Clock().MonotonicMs(); }

private:
    std::filesystem::path directory_;
    std::filesystem::path program_;
    std::shared_ptr<win16::mmsystem::RecordingSink> sound_;
    win16::testing::ProgramRunner runner_;
    std::string command_line_;
    size_t boxes_seen_ = 0;
};

// A settings file as the clock writes it: "key=value" lines joined with
// CR LF under the product's section (in code page 932).
std::string SettingsFile(const std::vector<std::string>& lines);

// What a first start writes: every key in its order with its default, the
// icon position left out (the window never reported one).
std::string FirstStartFile();
