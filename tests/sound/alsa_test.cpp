// The ALSA backend for real, on a configuration whose default device is
// ALSA's file plugin over its null device: what is played lands in a raw
// file, with no sound card needed.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string_view>
#include <thread>
#include <vector>

#include "backend/alsa/alsa_backend.h"
#include "sound_fixture.h"
#include "win16/mmsystem.h"

namespace sound_test {
namespace {

using win16::mmsystem::StartSound;
using win16::mmsystem::StopSound;

class AlsaOutput : public ::testing::Test {
protected:
    void UseConfiguration(const std::string& text) {
        WriteBytes(dir_ / "asound.conf", Bytes(reinterpret_cast<const std::byte*>(text.data()),
                                                 reinterpret_cast<const std::byte*>(text.data() + text.size())));
        setenv("ALSA_CONFIG_PATH", (dir_ / "asound.conf").c_str(), 1);
        win16::mmsystem::SetHostSound({win16::alsa::MakeDevices, win16::alsa::MakePcmSink});
        SoundConfig config;
        config.output = SoundConfig::Output::kAlsa;
        StartSound(config);
    }
    void UseCapture() {
        UseConfiguration("pcm.!default { type file; slave.pcm { type null }; file \"" + capture_.string() +
                         "\"; format \"raw\" }\n");
    }
    // Plays `samples` in `format` and gives what the device was handed.
    Bytes PlayAndCapture(const PcmFormat& format, const Bytes& samples) {
        UseCapture();
        const Bytes wave = Wave(format, samples);
        EXPECT_TRUE(sndPlaySound(reinterpret_cast<LPCSTR>(wave.data()), SND_MEMORY | SND_NODEFAULT));
        StopSound();
        return ReadBytes(capture_);
    }
    void TearDown() override {
        StopSound();
        win16::mmsystem::SetHostSound({});
        unsetenv("ALSA_CONFIG_PATH");
    }

    TempDir dir_;
    std::filesystem::path capture_ = dir_ / "capture.raw";
};

// 8-bit samples as the device is given them: signed 16-bit, in this
// machine's byte order, with the same value.
Bytes Widened(const Bytes& eight_bit) {
    Bytes out(eight_bit.size() * 2);
    for (size_t i = 0; i < eight_bit.size(); i++) {
        const auto sample = static_cast<int16_t>((std::to_integer<int>(eight_bit[i]) - 128) * 256);
        std::memcpy(&out[i * 2], &sample, sizeof sample);
    }
    return out;
}

TEST_F(AlsaOutput, APhraseReachesTheDeviceSampleForSampleAtTheProgramsLevel) {
    UseCapture();
    const PcmFormat voice{1, 22050, 8};
    const Bytes a = Ramp(voice, 4410, 1), b = Ramp(voice, 3000, 2), c = Ramp(voice, 1234, 3);
    Bytes expected;
    for (const Bytes* samples : {&a, &b}) {
        const Bytes wave = Wave(voice, *samples);
        EXPECT_TRUE(sndPlaySound(reinterpret_cast<LPCSTR>(wave.data()), SND_MEMORY | SND_NODEFAULT));
        expected.insert(expected.end(), samples->begin(), samples->end());
    }
    ASSERT_EQ(waveOutSetVolume(0, 0x80008000), MMSYSERR_NOERROR);
    const Bytes wave = Wave(voice, c);
    EXPECT_TRUE(sndPlaySound(reinterpret_cast<LPCSTR>(wave.data()), SND_MEMORY | SND_NODEFAULT));
    for (std::byte s : c) expected.push_back(static_cast<std::byte>(128 + (std::to_integer<int>(s) - 128) * 32768 / 65535));
    StopSound();  // closes the device, which flushes the capture
    EXPECT_EQ(ReadBytes(capture_), Widened(expected));
}

// A sound server fills a stream it was given nothing for with zero bytes:
// silence in 16-bit, full scale negative in unsigned 8-bit. So 8-bit sound
// reaches the device widened, every value exactly, in pieces of whole
// frames; 16-bit sound as it is.
TEST_F(AlsaOutput, EightBitSoundReachesTheDeviceAsTheSame16BitValues) {
    const PcmFormat stereo{2, 11025, 8}, mono16{1, 22050, 16};
    const Bytes eight = Ramp(stereo, 3001, 5), sixteen = Ramp(mono16, 2205, 9);
    EXPECT_EQ(PlayAndCapture(stereo, eight), Widened(eight));
    EXPECT_EQ(PlayAndCapture(mono16, sixteen), sixteen);
}

TEST_F(AlsaOutput, ADefaultDeviceWithoutCardsCountsAsOneWaveOutput) {
    UseCapture();
    EXPECT_EQ(waveOutGetNumDevs(), 1u);
    EXPECT_EQ(midiOutGetNumDevs(), 0u);
    HMIDIOUT handle = 0;
    EXPECT_EQ(midiOutOpen(&handle, 0, 0, 0, 0), MMSYSERR_BADDEVICEID);
}

TEST_F(AlsaOutput, NoDeviceAtAllCountsNone) {
    UseConfiguration("pcm.!default { type hw; card 31 }\n");
    EXPECT_EQ(waveOutGetNumDevs(), 0u);
    const PcmFormat voice{1, 22050, 8};
    const Bytes wave = Wave(voice, Ramp(voice, 100, 1));
    sndPlaySound(reinterpret_cast<LPCSTR>(wave.data()), SND_MEMORY);  // silence, and returns
}

// This environment with HOME and the runtime, configuration and state
// directories all `home`, and no session bus: a sound server's state is the
// test's, not the user's.
class PrivateEnvironment {
public:
    explicit PrivateEnvironment(const std::filesystem::path& home) {
        std::filesystem::create_directories(home);
        std::filesystem::permissions(home, std::filesystem::perms::owner_all);
        static constexpr std::string_view kDirectories[] = {"HOME=", "XDG_RUNTIME_DIR=", "XDG_CONFIG_HOME=",
                                                            "XDG_STATE_HOME="};
        auto replaced = [](std::string_view e) {
            return e.starts_with("DBUS_SESSION_BUS_ADDRESS=") ||
                   std::any_of(std::begin(kDirectories), std::end(kDirectories),
                               [&](std::string_view name) { return e.starts_with(name); });
        };
        for (char** e = environ; *e != nullptr; e++)
            if (!replaced(*e)) env_.emplace_back(*e);
        for (std::string_view name : kDirectories) env_.push_back(std::string(name) + home.string());
        for (std::string& e : env_) envp_.push_back(e.data());
        envp_.push_back(nullptr);
    }
    char** envp() { return envp_.data(); }

private:
    std::vector<std::string> env_;
    std::vector<char*> envp_;
};

// A PulseAudio server of the test's own with a null sink, logging every
// stream it makes to DIR/pulse.log.
class PrivateSoundServer {
public:
    explicit PrivateSoundServer(const TempDir& dir) : log_(dir / "pulse.log") {
        const std::string socket = (dir / "native").string();
        std::ofstream(dir / "default.pa") << "load-module module-null-sink sink_name=test rate=22050 channels=1\n"
                                             "load-module module-native-protocol-unix auth-anonymous=1 socket="
                                          << socket << "\n";
        PrivateEnvironment env(dir / "state");
        setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
        setenv("PULSE_COOKIE", (dir / "cookie").c_str(), 1);
        const std::string script = (dir / "default.pa").string(), target = "--log-target=file:" + log_.string();
        const char* argv[] = {"pulseaudio", "-n", "-F", script.c_str(), "--daemonize=no", "--exit-idle-time=-1",
                              "-vvvv", target.c_str(), nullptr};
        if (posix_spawnp(&pid_, "pulseaudio", nullptr, nullptr, const_cast<char**>(argv), env.envp()) != 0) pid_ = 0;
        for (int i = 0; i < 100 && pid_ != 0 && !std::filesystem::exists(socket); i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ready_ = pid_ != 0 && std::filesystem::exists(socket);
    }
    ~PrivateSoundServer() {
        if (pid_ == 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        unsetenv("PULSE_SERVER");
        unsetenv("PULSE_COOKIE");
    }
    bool ready() const { return ready_; }
    std::string Log() const { return ReadText(log_); }

private:
    std::filesystem::path log_;
    pid_t pid_ = 0;
    bool ready_ = false;
};

// The start threshold of the stream that was played to, in bytes, as the
// server's log gives it: its request of a queue follows its creation, and
// the first write into a stream ends the underrun it starts in.
long PlayedStreamStartThreshold(const std::string& log) {
    static const std::regex line(R"(Created input \d+ "ALSA Playback"|requested: maxlength=\d+, tlength=[1-9]\d*, base=\d+, prebuf=(\d+)|end of underrun)");
    long threshold = -1, newest = -1;
    bool created = false;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
        const std::string text = it->str();
        if (text.starts_with("Created")) created = true;
        if (text.starts_with("requested") && created) newest = std::stol((*it)[1]), created = false;
        if (text == "end of underrun" && threshold < 0) threshold = newest;
    }
    return threshold;
}

// The server makes the stream when the device is given its sizes; a second
// one, made only to carry the start threshold over, costs a round trip to
// the server before the first sample (on PipeWire, a link made anew by its
// session manager: about 5 ms). One sound, one stream.
TEST_F(AlsaOutput, ThroughASoundServerASoundIsOneStream) {
    PrivateSoundServer server(dir_);
    if (!server.ready()) GTEST_SKIP() << "no PulseAudio server could be started";
    UseConfiguration("pcm.!default { type pulse }\n");
    const PcmFormat voice{1, 22050, 8};
    const Bytes wave = Wave(voice, Ramp(voice, 4410, 1));
    EXPECT_TRUE(sndPlaySound(reinterpret_cast<LPCSTR>(wave.data()), SND_MEMORY | SND_NODEFAULT));
    StopSound();
    const std::string log = server.Log();
    size_t streams = 0;
    for (size_t at = log.find("Created input"); at != std::string::npos; at = log.find("Created input", at + 1))
        ++streams;
    EXPECT_EQ(streams, 1u) << log;
}

// Counting the wave outputs opens the sound server's device to see that it
// answers; the first sound plays on that same connection, not on a new one
// after it was closed again.
TEST_F(AlsaOutput, TheFirstSoundPlaysOnTheConnectionTheCountOpened) {
    PrivateSoundServer server(dir_);
    if (!server.ready()) GTEST_SKIP() << "no PulseAudio server could be started";
    UseConfiguration("pcm.!default { type pulse }\n");
    ASSERT_EQ(waveOutGetNumDevs(), 1u);
    const PcmFormat voice{1, 22050, 8};
    const Bytes wave = Wave(voice, Ramp(voice, 2205, 1));
    EXPECT_TRUE(sndPlaySound(reinterpret_cast<LPCSTR>(wave.data()), SND_MEMORY | SND_NODEFAULT));
    StopSound();
    const std::string log = server.Log();
    size_t connections = 0;
    for (size_t at = log.find("Client authenticated"); at != std::string::npos; at = log.find("Client authenticated", at + 1))
        ++connections;
    EXPECT_EQ(connections, 1u) << log;
}

// A program held up past its buffer runs the stream dry. The write that
// finds it so starts the stream again and plays on: the rest of the sound is
// heard, counted as one underrun, with the buffer filled before it restarts.
TEST_F(AlsaOutput, AStreamRunDryStartsAgainAndPlaysTheRest) {
    PrivateSoundServer server(dir_);
    if (!server.ready()) GTEST_SKIP() << "no PulseAudio server could be started";
    // The pulse plugin tells its client of a stream run dry only when asked to.
    UseConfiguration("pcm.!default { type pulse; handle_underrun true }\n");
    const PcmFormat voice{1, 22050, 8};
    const std::unique_ptr<win16::mmsystem::WaveSink> sink = win16::alsa::MakePcmSink("default");
    ASSERT_TRUE(sink->Begin(voice));
    const Bytes first = Ramp(voice, 4410, 1), rest = Ramp(voice, 4410, 2);
    ASSERT_TRUE(sink->Write(first));
    sink->WaitNearlyPlayed();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const uint64_t before = win16::alsa::UnderrunCount();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(sink->Write(rest));
    sink->End();
    sink->WaitNearlyPlayed();
    EXPECT_EQ(win16::alsa::UnderrunCount(), before + 1);
    // The rest, 200 ms of sound, was played out in real time after the
    // restart, not dropped with the stream.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
    sink->Close();
    // The server ran the stream dry once, and the stream it was given again
    // waits for a full buffer before it plays.
    const std::string log = server.Log();
    const size_t dry = log.find("Implicit underrun of 'ALSA Playback'");
    ASSERT_NE(dry, std::string::npos);
    EXPECT_EQ(log.find("Implicit underrun", dry + 1), std::string::npos);
    const long period_bytes = 22050 / 100 * 2;  // 10 ms of mono, played as 16-bit
    EXPECT_GT(PlayedStreamStartThreshold(log.substr(dry)), 4 * period_bytes);
}

// A PipeWire of the test's own, as a desktop runs it: the daemon with a
// mono null sink "bench", its session manager on a bus of its own, and
// its PulseAudio server, each in a process group of the test's.
class PrivatePipeWire {
public:
    explicit PrivatePipeWire(const TempDir& dir) : home_(dir / "pipewire") {
        for (const char* tool : {"pipewire", "wireplumber", "dbus-run-session", "pacat"})
            if (!OnPath(tool)) return;
        const std::string conf = NOZOS_PIPEWIRE_CONF;
        const std::string script = "pipewire -c " + conf + "/daemon.conf & sleep 0.3; wireplumber & sleep 0.3; "
                                   "exec pipewire -c " + conf + "/pulse.conf";
        const char* argv[] = {"dbus-run-session", "--", "sh", "-c", script.c_str(), nullptr};
        group_ = Spawn(argv, nullptr);
        const std::filesystem::path socket = home_ / "pulse" / "native";
        for (int i = 0; i < 100 && group_ != 0 && !std::filesystem::exists(socket); i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (group_ == 0 || !std::filesystem::exists(socket)) return;
        setenv("PULSE_SERVER", ("unix:" + socket.string()).c_str(), 1);
        setenv("PULSE_COOKIE", (home_ / "cookie").c_str(), 1);
        ready_ = true;
    }
    ~PrivatePipeWire() {
        StopRecording();
        if (group_ != 0) Stop(group_);
        unsetenv("PULSE_SERVER");
        unsetenv("PULSE_COOKIE");
    }
    bool ready() const { return ready_; }
    // Records the sink, as 16-bit mono at 22050 Hz, into `file` from when
    // the first samples arrive.
    bool StartRecording(const std::filesystem::path& file) {
        const char* argv[] = {"pacat", "--record", "--raw", "--format=s16le", "--rate=22050", "--channels=1",
                              "--device=bench.monitor", "--latency-msec=20", nullptr};
        recorder_ = Spawn(argv, file.c_str());
        auto recording = [&] {
            std::error_code error;
            return recorder_ != 0 && std::filesystem::file_size(file, error) > 0 && !error;
        };
        for (int i = 0; i < 100 && recorder_ != 0 && !recording(); i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return recording();
    }
    void StopRecording() {
        if (recorder_ != 0) Stop(recorder_);
        recorder_ = 0;
    }

private:
    static bool OnPath(const std::string& tool) {
        std::string_view path = std::getenv("PATH") ? std::getenv("PATH") : "";
        for (size_t at = 0; at <= path.size();) {
            const size_t end = std::min(path.find(':', at), path.size());
            if (access((std::string(path.substr(at, end - at)) + "/" + tool).c_str(), X_OK) == 0) return true;
            at = end + 1;
        }
        return false;
    }
    // Starts `argv` in a new process group, its output to `output` or to a
    // log in the home; 0 when it cannot start.
    pid_t Spawn(const char* const* argv, const char* output) {
        PrivateEnvironment env(home_);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        const std::string log = (home_ / "log").string();
        posix_spawn_file_actions_addopen(&files, 1, output ? output : log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], &files, &attributes, const_cast<char**>(argv), env.envp()) != 0) pid = 0;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&files);
        return pid;
    }
    // Ends the group and waits for all of it, so that its files can go.
    static void Stop(pid_t group) {
        kill(-group, SIGTERM);
        waitpid(group, nullptr, 0);
        for (int i = 0; i < 100 && kill(-group, 0) == 0; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    std::filesystem::path home_;
    pid_t group_ = 0;
    pid_t recorder_ = 0;
    bool ready_ = false;
};

// A sound that ends leaves the device open for the next, its stream
// dropped. PipeWire's PulseAudio server fills such a stream with zero
// bytes, full scale negative in unsigned 8-bit: the pause between two
// 8-bit sounds must reach the sink as silence, not as that.
TEST_F(AlsaOutput, ThroughPipeWireThePauseBetweenEightBitSoundsIsSilent) {
    PrivatePipeWire pipewire(dir_);
    if (!pipewire.ready()) GTEST_SKIP() << "no PipeWire with its PulseAudio server could be started";
    ASSERT_TRUE(pipewire.StartRecording(dir_ / "sink.raw"));
    UseConfiguration("pcm.!default { type pulse }\n");
    const PcmFormat voice{1, 22050, 8};
    Bytes tone;  // 200 ms at half scale
    for (size_t i = 0; i < 4410; i++) tone.push_back(std::byte{(i / 25) % 2 ? uint8_t{64} : uint8_t{192}});
    const Bytes wave = Wave(voice, tone);
    EXPECT_TRUE(sndPlaySound(reinterpret_cast<LPCSTR>(wave.data()), SND_MEMORY | SND_NODEFAULT));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // past the silence kept after a sound
    EXPECT_TRUE(sndPlaySound(reinterpret_cast<LPCSTR>(wave.data()), SND_MEMORY | SND_NODEFAULT));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    StopSound();
    pipewire.StopRecording();
    const Bytes raw = ReadBytes(dir_ / "sink.raw");
    size_t tone_samples = 0, full_scale_negative = 0;
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        const auto sample =
            static_cast<int16_t>(std::to_integer<uint16_t>(raw[i]) | std::to_integer<uint16_t>(raw[i + 1]) << 8);
        tone_samples += std::abs(sample) > 8000 && std::abs(sample) < 24000;
        full_scale_negative += sample < -28000;
    }
    EXPECT_GE(tone_samples, 2 * 4410 * 8 / 10);  // both sounds were heard
    EXPECT_EQ(full_scale_negative, 0u);
}

}  // namespace
}  // namespace sound_test
