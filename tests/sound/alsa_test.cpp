// The ALSA backend for real, on a configuration whose default device is
// ALSA's file plugin over its null device: what is played lands in a raw
// file, with no sound card needed.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A PulseAudio server of the test's own with a null sink, logging every
// stream it makes to DIR/pulse.log.
class PrivateSoundServer {
public:
    explicit PrivateSoundServer(const TempDir& dir) : log_(dir / "pulse.log") {
        const std::string socket = (dir / "native").string();
        std::ofstream(dir / "default.pa") << "load-module module-null-sink sink_name=test rate=22050 channels=1\n"
                                             "load-module module-native-protocol-unix auth-anonymous=1 socket="
                                          << socket << "\n";
        std::filesystem::create_directory(dir / "state");
        // The server's home and runtime directory, and the client's cookie,
        // are the test's, not the user's.
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; e++)
            if (!std::string_view(*e).starts_with("HOME=") && !std::string_view(*e).starts_with("XDG_RUNTIME_DIR="))
                env.emplace_back(*e);
        env.push_back("HOME=" + (dir / "state").string());
        env.push_back("XDG_RUNTIME_DIR=" + (dir / "state").string());
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
        setenv("PULSE_COOKIE", (dir / "cookie").c_str(), 1);
        const std::string script = (dir / "default.pa").string(), target = "--log-target=file:" + log_.string();
        const char* argv[] = {"pulseaudio", "-n", "-F", script.c_str(), "--daemonize=no", "--exit-idle-time=-1",
                              "-vvvv", target.c_str(), nullptr};
        if (posix_spawnp(&pid_, "pulseaudio", nullptr, nullptr, const_cast<char**>(argv), envp.data()) != 0) pid_ = 0;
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

}  // namespace
}  // namespace sound_test
