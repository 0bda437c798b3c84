// The requests of sndPlaySound, on the recording backend with a virtual clock.
#include "win16/mmsystem.h"

#include <sys/stat.h>

#include <map>

#include "sound_fixture.h"

namespace sound_test {
namespace {

const PcmFormat kVoice{1, 22050, 8};

// Sounds of whole milliseconds: 22050 Hz gives 22.05 frames per ms, so use
// multiples of 20 ms (441 frames).
Bytes VoiceWave(uint32_t ms, uint8_t seed) { return Wave(kVoice, Ramp(kVoice, ms / 20 * 441, seed)); }

LPCSTR Image(const Bytes& wave) { return reinterpret_cast<LPCSTR>(wave.data()); }

class Requests : public RecordedSound {};

TEST_F(Requests, SynchronousSoundsFollowEachOtherAndLetTheirLengthPass) {
    const Bytes pre = VoiceWave(1500, 1), am = VoiceWave(400, 2), hour = VoiceWave(600, 3);
    const std::map<const void*, std::string> names = {{pre.data(), "WPRETIME"}, {am.data(), "WCLKAM"}};
    win16::SetMemoryImageNamer([&](const void* p) {
        const auto found = names.find(p);
        return found == names.end() ? std::string() : found->second;
    });
    clock_.Pass(250);
    for (const Bytes* wave : {&pre, &am, &hour}) EXPECT_TRUE(sndPlaySound(Image(*wave), SND_MEMORY | SND_NODEFAULT));

    EXPECT_EQ(clock_.MonotonicMs(), 250u + 1500 + 400 + 600);
    const auto played = recording_->played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].name, "WPRETIME");
    EXPECT_EQ(played[1].name, "WCLKAM");
    EXPECT_EQ(played[2].name, "<memory>");
    EXPECT_EQ(played[0].start_ms, 250u);
    EXPECT_EQ(played[1].start_ms, 1750u);
    EXPECT_EQ(played[2].start_ms, 2150u);
    EXPECT_EQ(played[2].length_ms, 600u);
    EXPECT_EQ(played[2].format, kVoice);
    EXPECT_EQ(played[2].samples, Ramp(kVoice, 30 * 441, 3));
    for (const auto& sound : played) EXPECT_FALSE(sound.stopped_ms);
    EXPECT_EQ(Log(), "250 6 WPRETIME\n1750 6 WCLKAM\n2150 6 <memory>\n");
}

TEST_F(Requests, AnAsynchronousSoundPlaysOnUntilItsEndOrTheNextRequest) {
    const Bytes chime = VoiceWave(2400, 4), beep = VoiceWave(500, 5);
    EXPECT_TRUE(sndPlaySound(Image(chime), SND_MEMORY | SND_ASYNC | SND_NODEFAULT));
    EXPECT_EQ(clock_.MonotonicMs(), 0u);  // returned at once

    clock_.Pass(1000);
    EXPECT_FALSE(sndPlaySound(Image(beep), SND_MEMORY | SND_ASYNC | SND_NOSTOP)) << "still playing";
    EXPECT_TRUE(sndPlaySound(Image(beep), SND_MEMORY | SND_ASYNC));
    clock_.Pass(500);
    EXPECT_TRUE(sndPlaySound(Image(chime), SND_MEMORY | SND_ASYNC | SND_NOSTOP)) << "the beep has ended";

    const auto played = recording_->played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].stopped_ms, std::optional<uint64_t>(1000)) << "cut short by the beep";
    EXPECT_FALSE(played[1].stopped_ms) << "heard to its end";
    EXPECT_EQ(recording_->requests().size(), 4u) << "the refused request counts too";
}

TEST_F(Requests, ALoopRepeatsUntilStoppedAndOnlyAnAsynchronousSoundLoops) {
    const Bytes alarm = VoiceWave(300, 6);
    EXPECT_TRUE(sndPlaySound(Image(alarm), SND_MEMORY | SND_ASYNC | SND_LOOP | SND_NODEFAULT));
    clock_.Pass(60000);
    EXPECT_FALSE(sndPlaySound(Image(alarm), SND_MEMORY | SND_ASYNC | SND_NOSTOP));
    EXPECT_TRUE(sndPlaySound(nullptr, 0));
    EXPECT_TRUE(sndPlaySound(Image(alarm), SND_MEMORY | SND_ASYNC | SND_NOSTOP)) << "stopped";
    EXPECT_TRUE(sndPlaySound(nullptr, 0));

    // Without SND_ASYNC a loop would never return: it plays once.
    EXPECT_TRUE(sndPlaySound(Image(alarm), SND_MEMORY | SND_LOOP));
    EXPECT_EQ(clock_.MonotonicMs(), 60300u);

    const auto played = recording_->played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].stopped_ms, std::optional<uint64_t>(60000));
    EXPECT_EQ(played[1].stopped_ms, std::optional<uint64_t>(60000));
    EXPECT_EQ(Log().substr(Log().find("60000 0 -")), "60000 0 -\n60000 21 <memory>\n60000 0 -\n60000 12 <memory>\n");
}

TEST_F(Requests, WhatCannotBePlayedIsSilenceAndEndsTheSoundBefore) {
    const Bytes music = VoiceWave(5000, 7);
    Bytes broken = VoiceWave(100, 8);
    broken[20] = std::byte{2};  // ADPCM
    EXPECT_TRUE(sndPlaySound(Image(music), SND_MEMORY | SND_ASYNC | SND_LOOP));
    EXPECT_FALSE(sndPlaySound(Image(broken), SND_MEMORY | SND_NODEFAULT));
    sndPlaySound(nullptr, SND_MEMORY | SND_NODEFAULT);  // a resource that was not found
    EXPECT_FALSE(sndPlaySound("Z:\\no\\such\\dir\\chime.wav", SND_ASYNC | SND_NODEFAULT));
    EXPECT_EQ(clock_.MonotonicMs(), 0u);
    const auto played = recording_->played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].stopped_ms, std::optional<uint64_t>(0));
    EXPECT_EQ(Log(), "0 13 <memory>\n0 6 <memory>\n0 6 -\n0 3 Z:\\no\\such\\dir\\chime.wav\n");
}

TEST_F(Requests, PlaysAFileByItsDosNameInAnyCase) {
    const Bytes wave = Wave({2, 44100, 16}, Ramp({2, 44100, 16}, 441, 9));
    WriteBytes(dir_ / "chime.wav", wave);
    const std::string typed = DosPath(dir_ / "CHIME.WAV");
    EXPECT_TRUE(sndPlaySound(typed.c_str(), SND_NODEFAULT));
    EXPECT_EQ(clock_.MonotonicMs(), 10u);
    const auto played = recording_->played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].name, typed);
    EXPECT_EQ(played[0].samples, Bytes(wave.begin() + 44, wave.end()));
    EXPECT_EQ(Log(), "0 2 " + typed + "\n");
}

TEST_F(Requests, SoundsPlayAtTheProgramsOwnLevelOfDeviceZero) {
    const PcmFormat f{2, 1000, 16};
    Bytes samples;
    for (int i = 0; i < 4; i++) Put16(samples, 20000), Put16(samples, static_cast<uint16_t>(-20000));
    const Bytes wave = Wave(f, samples);
    ASSERT_EQ(waveOutSetVolume(0, MAKELONG(32768, 65535)), MMSYSERR_NOERROR);
    sndPlaySound(Image(wave), SND_MEMORY);
    ASSERT_EQ(waveOutSetVolume(0, 0xFFFFFFFF), MMSYSERR_NOERROR);
    sndPlaySound(Image(wave), SND_MEMORY);

    const auto played = recording_->played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].level, 0xFFFF8000u);
    Bytes halved_left;
    for (int i = 0; i < 4; i++) Put16(halved_left, 10000), Put16(halved_left, static_cast<uint16_t>(-20000));
    EXPECT_EQ(played[0].samples, halved_left);
    EXPECT_EQ(played[1].samples, samples);
}

TEST_F(Requests, DeviceVolumesAreKeptPerDeviceAndRefusedWhereTheyCannotBe) {
    Start({.wave_out = 3, .without_volume = {0}});
    EXPECT_EQ(waveOutGetNumDevs(), 3u);
    DWORD volume = 0;
    EXPECT_EQ(waveOutGetVolume(0, &volume), MMSYSERR_NOTSUPPORTED);
    EXPECT_EQ(waveOutSetVolume(0, 0), MMSYSERR_NOTSUPPORTED);
    EXPECT_EQ(waveOutGetVolume(3, &volume), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(waveOutSetVolume(WAVE_MAPPER, 0), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(waveOutGetVolume(1, nullptr), MMSYSERR_INVALPARAM);

    EXPECT_EQ(waveOutGetVolume(2, &volume), MMSYSERR_NOERROR);
    EXPECT_EQ(volume, 0xFFFFFFFFu) << "full at the start";
    EXPECT_EQ(waveOutSetVolume(2, 0x12345678), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutGetVolume(2, &volume), MMSYSERR_NOERROR);
    EXPECT_EQ(volume, 0x12345678u);
    EXPECT_EQ(waveOutGetVolume(1, &volume), MMSYSERR_NOERROR);
    EXPECT_EQ(volume, 0xFFFFFFFFu) << "another device is left alone";

    Start({.wave_out = 0});
    EXPECT_EQ(waveOutGetNumDevs(), 0u);
    EXPECT_EQ(waveOutGetVolume(0, &volume), MMSYSERR_BADDEVICEID);
    Start({.wave_out = 11});
    EXPECT_EQ(waveOutGetNumDevs(), 11u);
    EXPECT_EQ(waveOutGetVolume(2, &volume), MMSYSERR_NOERROR);
    EXPECT_EQ(volume, 0xFFFFFFFFu) << "a new run starts at full level";
}

TEST_F(Requests, MidiOutputsOpenUnlessHeldByAnotherProgram) {
    HMIDIOUT handle = 77;
    EXPECT_EQ(midiOutGetNumDevs(), 0u);
    EXPECT_EQ(midiOutOpen(&handle, 0, 0, 0, 0), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(midiOutOpen(&handle, MIDI_MAPPER, 0, 0, 0), MIDIERR_NODEVICE);

    Start({.midi_out = 3, .midi_busy = {1}});
    EXPECT_EQ(midiOutGetNumDevs(), 3u);
    EXPECT_EQ(midiOutOpen(&handle, 1, 0, 0, 0), MMSYSERR_ALLOCATED);
    EXPECT_EQ(handle, 0);
    HMIDIOUT first = 0, second = 0;
    ASSERT_EQ(midiOutOpen(&first, 0, 0, 0, 0), MMSYSERR_NOERROR);
    ASSERT_EQ(midiOutOpen(&second, MIDI_MAPPER, 0, 0, 0), MMSYSERR_NOERROR);
    EXPECT_NE(first, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(midiOutOpen(&handle, 2, 0x1234, 0, CALLBACK_WINDOW), MMSYSERR_INVALFLAG);
    EXPECT_EQ(midiOutOpen(nullptr, 2, 0, 0, 0), MMSYSERR_INVALPARAM);

    EXPECT_EQ(midiOutShortMsg(first, 0x00403C90), MMSYSERR_NOERROR);  // note on
    EXPECT_EQ(midiOutShortMsg(first, 0x000005C0), MMSYSERR_NOERROR);  // program change: two bytes
    EXPECT_EQ(recording_->midi_sent(), (std::vector<std::vector<uint8_t>>{{0x90, 0x3C, 0x40}, {0xC0, 0x05}}));

    EXPECT_EQ(midiOutClose(first), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutClose(first), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutShortMsg(first, 0x90), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutClose(second), MMSYSERR_NOERROR);
}

}  // namespace
}  // namespace sound_test

namespace sound_test {
namespace {

TEST_F(Requests, AHugeFileIsReadOnlyAsFarAsTheBoundAndPlaysItsBeginning) {
    // A sparse file of 4.5 GB whose data chunk claims 4 GB.
    const PcmFormat f{2, 48000, 16};
    Bytes header = Wave(f, {});
    header.resize(40);
    Put32(header, 0xFFFFFFFF);
    const auto path = dir_ / "huge.wav";
    WriteBytes(path, header);
    std::filesystem::resize_file(path, 4608ull << 20);
    const std::string dos = DosPath(path);
    EXPECT_TRUE(sndPlaySound(dos.c_str(), SND_ASYNC));
    const auto played = recording_->played();
    ASSERT_EQ(played.size(), 1u);
    const uint64_t frames = (win16::mmsystem::kMaxSoundFileBytes - 44) / 4;
    EXPECT_EQ(played[0].length_ms, frames * 1000 / 48000);
}

// Whatever is not a regular file is a missing file: silence at once, never a
// wait for a writer or a read without end.
TEST_F(Requests, WhatIsNotARegularFileIsSilenceWithoutWaiting) {
    const auto fifo = dir_ / "fifo.wav";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(dir_ / "folder.wav");
    std::filesystem::create_symlink(fifo, dir_ / "link.wav");
    std::filesystem::create_symlink("/dev/zero", dir_ / "zero.wav");
    for (const char* name : {"fifo.wav", "folder.wav", "link.wav", "zero.wav"}) {
        EXPECT_FALSE(sndPlaySound(DosPath(dir_ / name).c_str(), SND_NODEFAULT)) << name;
        EXPECT_FALSE(sndPlaySound(DosPath(dir_ / name).c_str(), SND_ASYNC | SND_LOOP)) << name;
    }
    EXPECT_TRUE(recording_->played().empty());
    EXPECT_EQ(clock_.MonotonicMs(), 0u);
}

TEST(SoundSettings, ComeFromTheEnvironment) {
    using Output = SoundConfig::Output;
    struct Case {
        const char* audio;
        Output output;
        std::string detail;  // the file path or ALSA device
    };
    const Case cases[] = {
        {nullptr, Output::kAlsa, "default"},        {"alsa", Output::kAlsa, "default"},
        {"alsa:hw:1,0", Output::kAlsa, "hw:1,0"},  {"null", Output::kNull, ""},
        {"file:/tmp/a b.wav", Output::kFile, "/tmp/a b.wav"},
        {"file:", Output::kAlsa, "default"},       {"speakers", Output::kAlsa, "default"},
    };
    for (const Case& c : cases) {
        if (c.audio) setenv("NOZOS_AUDIO", c.audio, 1);
        else unsetenv("NOZOS_AUDIO");
        const SoundConfig config = win16::mmsystem::SoundConfigFromEnvironment();
        EXPECT_EQ(config.output, c.output) << (c.audio ? c.audio : "unset");
        EXPECT_EQ(config.output == Output::kFile ? config.file_path : config.alsa_device,
                  c.detail.empty() ? "default" : c.detail)
            << (c.audio ? c.audio : "unset");
    }
    unsetenv("NOZOS_AUDIO");
    setenv("NOZOS_SOUND_LOG", "/tmp/sounds.log", 1);
    EXPECT_EQ(win16::mmsystem::SoundConfigFromEnvironment().log_path, "/tmp/sounds.log");
    unsetenv("NOZOS_SOUND_LOG");
    EXPECT_EQ(win16::mmsystem::SoundConfigFromEnvironment().log_path, "");
}

}  // namespace
}  // namespace sound_test
