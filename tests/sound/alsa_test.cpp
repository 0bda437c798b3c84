// The ALSA backend for real, on a configuration whose default device is
// ALSA's file plugin over its null device: what is played lands in a raw
// file, with no sound card needed.
#include <cstdlib>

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
    void TearDown() override {
        StopSound();
        win16::mmsystem::SetHostSound({});
        unsetenv("ALSA_CONFIG_PATH");
    }

    TempDir dir_;
    std::filesystem::path capture_ = dir_ / "capture.raw";
};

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
    EXPECT_EQ(ReadBytes(capture_), expected);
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

}  // namespace
}  // namespace sound_test
