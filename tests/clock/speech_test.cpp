// The spoken time and the volume override, through the running clock.
#include <gtest/gtest.h>

#include <cmath>

#include "clock_harness.h"
#include "app/program.h"
#include "app/settings.h"
#include "../sound/wave_builder.h"
#include "mmsystem/wave_file.h"
#include "shell/winmain.h"
#include "sound/fadeout.h"
#include "sound/speech.h"
#include "sound/wave.h"

namespace {

using Names = std::vector<std::string>;

struct PhraseCase {
    SHORT hour, minute;
    Names fragments;
};

Names Spoken(ClockHarness& clock, SHORT hour, SHORT minute) {
    const size_t before = clock.Sound().requests().size();
    clock.Call([=] { AnnounceTime(hour, minute); });
    Names names;
    const auto requests = clock.Sound().requests();
    for (size_t i = before; i < requests.size(); i++) names.push_back(requests[i].name);
    return names;
}

void SetWording(SHORT preChime, SHORT amPm, SHORT zeroAs12, SHORT ending) {
    Settings.PreChime = preChime;
    Settings.TalkAmPm = amPm;
    Settings.ZeroHto12H = zeroAs12;
    Settings.NEndingOfWord = ending;
    Settings.AnimateIcon = 0;
}

TEST(Speech, FullWordingSaysEachTimeWithItsFragments) {
    ClockHarness clock;
    clock.Start("-N");
    SetWording(1, 1, 1, 0);
    const PhraseCase cases[] = {
        {0, 0, {"WPRETIME", "WCLKAM", "WCLK12H", "WCLK_DESU"}},
        {0, 5, {"WPRETIME", "WCLKAM", "WCLK12H", "WCLK05M", "WCLK_DESU"}},
        {9, 5, {"WPRETIME", "WCLKAM", "WCLK09H", "WCLK05M", "WCLK_DESU"}},
        {10, 10, {"WPRETIME", "WCLKAM", "WCLK10H", "WCLK10M", "WCLK_DESU"}},
        {11, 11, {"WPRETIME", "WCLKAM", "WCLK11H", "WCLK10", "WCLK01M", "WCLK_DESU"}},
        {12, 0, {"WPRETIME", "WCLKPM", "WCLK12H", "WCLK_DESU"}},
        {12, 30, {"WPRETIME", "WCLKPM", "WCLK12H", "WCLK30M", "WCLK_DESU"}},
        {13, 47, {"WPRETIME", "WCLKPM", "WCLK01H", "WCLK40", "WCLK07M", "WCLK_DESU"}},
        {18, 15, {"WPRETIME", "WCLKPM", "WCLK06H", "WCLK10", "WCLK05M", "WCLK_DESU"}},
        {23, 59, {"WPRETIME", "WCLKPM", "WCLK11H", "WCLK50", "WCLK09M", "WCLK_DESU"}},
        {11, 20, {"WPRETIME", "WCLKAM", "WCLK11H", "WCLK20M", "WCLK_DESU"}},
        {23, 9, {"WPRETIME", "WCLKPM", "WCLK11H", "WCLK09M", "WCLK_DESU"}},
    };
    for (const PhraseCase& c : cases) EXPECT_EQ(Spoken(clock, c.hour, c.minute), c.fragments) << c.hour << ":" << c.minute;
}

TEST(Speech, PlainWordingAndTheOtherEndings) {
    ClockHarness clock;
    clock.Start("-N");
    SetWording(0, 0, 0, 2);
    EXPECT_EQ(Spoken(clock, 0, 0), (Names{"WCLK00H"}));
    EXPECT_EQ(Spoken(clock, 0, 5), (Names{"WCLK00H", "WCLK05M"}));
    EXPECT_EQ(Spoken(clock, 13, 47), (Names{"WCLK01H", "WCLK40", "WCLK07M"}));
    EXPECT_EQ(Spoken(clock, 12, 0), (Names{"WCLK12H"}));  // noon stays 12 whatever ZeroHto12H says
    SetWording(0, 0, 0, 1);
    EXPECT_EQ(Spoken(clock, 7, 0), (Names{"WCLK07H", "WCLK_YO"}));
    SetWording(0, 0, 0, 5);  // only a hand-edited file holds this: no ending
    EXPECT_EQ(Spoken(clock, 7, 0), (Names{"WCLK07H"}));
}

TEST(Speech, ThePhraseIsTheRecordingsBackToBackAndTakesTheirLength) {
    ClockHarness clock;
    clock.Start("-N");
    SetWording(1, 1, 1, 0);
    const uint64_t before = clock.Now();
    clock.Sound().Clear();
    clock.Call([] { AnnounceTime(13, 47); });
    const auto played = clock.Sound().played();
    ASSERT_EQ(played.size(), 6u);
    uint64_t total = 0;
    for (size_t i = 0; i < played.size(); i++) {
        EXPECT_EQ(played[i].format.rate, 22050u);
        if (i > 0) {
            EXPECT_EQ(played[i].start_ms, played[i - 1].start_ms + played[i - 1].length_ms);
        }
        total += played[i].length_ms;
    }
    // The announcement is synchronous: the clock has moved by the whole phrase.
    EXPECT_EQ(clock.Now() - before, total);
}

using Samples = std::vector<std::byte>;

// The samples of a recording as the clock carries it.
Samples RecordedSamples(ClockHarness& clock, const std::string& name) {
    Samples samples;
    clock.Call([&] {
        const HRSRC found = FindResource(hInst, name.c_str(), "WAVE");
        const HGLOBAL image = LoadResource(hInst, found);
        const auto* bytes = static_cast<const std::byte*>(LockResource(image));
        const auto layout = win16::mmsystem::ParseWave({bytes, SizeofResource(hInst, found)});
        if (layout) samples.assign(bytes + layout->data_offset, bytes + layout->data_offset + layout->data_bytes);
        UnlockResource(image);
        FreeResource(image);
    });
    return samples;
}

// The sounds of a phrase, as heard.
std::vector<win16::mmsystem::PlayedSound> Heard(ClockHarness& clock, SHORT hour, SHORT minute) {
    clock.Sound().Clear();
    clock.Call([=] { AnnounceTime(hour, minute); });
    return clock.Sound().played();
}

// The level of 8-bit samples in dB under full scale.
double LevelDb(const Samples& samples, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; i++) sum += std::pow(std::to_integer<int>(samples[i]) - 128, 2);
    return 10 * std::log10(std::max(sum / (to - from), 1e-3) / (128.0 * 128.0));
}

constexpr size_t kFrames5Ms = 22050 * 5 / 1000;
constexpr size_t kFadeFrames = 22050 * 20 / 1000;

// An hour word is cut where the minutes begin, while the voice is loud: when
// nothing follows it, what is heard dies away to silence over its last
// 20 ms. Every other sound, and the hour anywhere else or after such a
// phrase, is heard as recorded.
TEST(Speech, AnHourThatEndsThePhraseDiesAwayAndIsOtherwiseHeardAsRecorded) {
    ClockHarness clock;
    clock.Start("-N");
    struct Case {
        SHORT hour, minute, ending;
        const char* last;
        bool faded;
    } const cases[] = {
        {10, 0, 2, "WCLK10H", true},   {10, 0, 0, "WCLK_DESU", false}, {3, 0, 2, "WCLK03H", true},
        {3, 0, 1, "WCLK_YO", false},   {9, 0, 2, "WCLK09H", true},     {0, 0, 2, "WCLK00H", true},
        {10, 5, 2, "WCLK05M", false},  {12, 0, 2, "WCLK12H", true},    {22, 40, 2, "WCLK40M", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute << " ending " << c.ending);
        SetWording(1, 1, 0, c.ending);
        const auto heard = Heard(clock, c.hour, c.minute);
        ASSERT_GE(heard.size(), 3u);
        ASSERT_EQ(heard.back().name, c.last);
        for (size_t i = 0; i + 1 < heard.size(); i++)
            EXPECT_TRUE(heard[i].samples == RecordedSamples(clock, heard[i].name)) << heard[i].name << " is changed";
        const Samples& last = heard.back().samples;
        const Samples recorded = RecordedSamples(clock, c.last);
        ASSERT_EQ(last.size(), recorded.size());
        if (!c.faded) {
            EXPECT_TRUE(last == recorded) << c.last << " is changed";
            continue;
        }
        const size_t fade = recorded.size() - kFadeFrames;
        EXPECT_TRUE(std::equal(recorded.begin(), recorded.begin() + fade, last.begin())) << "only the end is faded";
        EXPECT_EQ(last.back(), std::byte{128});
        EXPECT_GT(LevelDb(recorded, recorded.size() - kFrames5Ms, recorded.size()), -35) << "the recording ends loud";
        EXPECT_LT(LevelDb(last, recorded.size() - kFrames5Ms, recorded.size()), -45);
        // Until its last 5 ms, where 8 bits hold only silence, the level
        // falls step by step over the fade, without a jump.
        double before = LevelDb(last, fade - kFrames5Ms, fade);
        for (size_t at = fade; at + 2 * kFrames5Ms <= recorded.size(); at += kFrames5Ms) {
            const double level = LevelDb(last, at, at + kFrames5Ms);
            EXPECT_LT(level, before - 2) << "at " << at;
            EXPECT_GT(level, before - 20) << "at " << at;
            before = level;
        }
        // A fade only narrows the swings: no step is steeper than the voice's own.
        const auto steepest = [&](const Samples& samples) {
            int most = 0;
            for (size_t i = fade; i < samples.size(); i++)
                most = std::max(most, std::abs(std::to_integer<int>(samples[i]) - std::to_integer<int>(samples[i - 1])));
            return most;
        };
        EXPECT_LE(steepest(last), steepest(recorded) + 1);
    }
}

void FadeOut(Samples& image, WORD ms) {
    FadeOutWaveImage(reinterpret_cast<LPBYTE>(image.data()), static_cast<DWORD>(image.size()), ms);
}

// Only the last frames of the data chunk change, every channel alike, and
// chunks around it stay as they were.
TEST(FadeOutWaveImage, FadesTheEndOfTheDataChunkToSilence) {
    namespace wave = sound_test;
    const wave::PcmFormat stereo{.channels = 2, .rate = 1000, .bits = 8};
    Samples chunks;
    wave::PutChunk(chunks, "fmt ", wave::FmtBody(stereo));
    wave::PutChunk(chunks, "junk", wave::Samples({1, 2, 3}));
    wave::PutChunk(chunks, "data", Samples(60, std::byte{200}));
    wave::PutChunk(chunks, "LIST", wave::Samples({255, 255, 255}));
    const Samples before = wave::Riff(chunks);
    Samples image = before;
    FadeOut(image, 10);

    const size_t data = 12 + (8 + 16) + (8 + 4) + 8;
    const size_t fade = data + 40;
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + fade, image.begin()));
    EXPECT_TRUE(std::equal(before.begin() + data + 60, before.end(), image.begin() + data + 60));
    for (size_t i = fade; i < data + 60; i += 2) {
        EXPECT_EQ(image[i], image[i + 1]) << i;
        EXPECT_LE(image[i], image[i - 2]) << i;
    }
    EXPECT_LT(image[fade], std::byte{200});
    EXPECT_EQ(image[data + 58], std::byte{128});

    image = wave::Wave(stereo, Samples(6, std::byte{0}));
    FadeOut(image, 10);  // longer than the sound: all of it fades
    EXPECT_EQ(image[image.size() - 1], std::byte{128});
    EXPECT_GT(image[image.size() - 4], std::byte{0});
}

TEST(FadeOutWaveImage, LeavesOtherFormatsAndDamagedImagesAlone) {
    namespace wave = sound_test;
    const wave::PcmFormat mono8{.channels = 1, .rate = 1000, .bits = 8};
    const Samples loud(40, std::byte{200});
    Samples floatFormat, dataFirst, tooLong;
    wave::PutChunk(floatFormat, "fmt ", wave::FmtBody(mono8, 3));
    wave::PutChunk(floatFormat, "data", loud);
    wave::PutChunk(dataFirst, "data", loud);
    wave::PutChunk(dataFirst, "fmt ", wave::FmtBody(mono8));
    wave::PutChunk(tooLong, "fmt ", wave::FmtBody(mono8));
    wave::PutChunk(tooLong, "data", loud, 41);
    Samples truncated = wave::Wave(mono8, loud);
    truncated.resize(truncated.size() - 1);
    const Samples images[] = {
        wave::Wave({.channels = 1, .rate = 1000, .bits = 16}, loud),
        wave::Riff(floatFormat),
        wave::Riff(dataFirst),
        wave::Riff(tooLong),
        truncated,
    };
    for (size_t i = 0; i < std::size(images); i++) {
        Samples image = images[i];
        FadeOut(image, 10);
        EXPECT_EQ(image, images[i]) << "image " << i;
    }
}

TEST(VolumeOverride, SetsEveryDeviceThatAnswersAndPutsItBack) {
    ClockHarness clock("2026-12-20 13:47:00", {.wave_out = 2, .without_volume = {0}});
    clock.Start("-N");
    clock.Call([] {
        waveOutSetVolume(1, 0x12341234);
        Settings.SetVolume = 1;
        Settings.WaveVolume = 5;
        BeginVolumeOverride();
        DWORD volume = 0;
        EXPECT_NE(waveOutGetVolume(0, &volume), (UINT)MMSYSERR_NOERROR);
        EXPECT_EQ(waveOutGetVolume(1, &volume), (UINT)MMSYSERR_NOERROR);
        EXPECT_EQ(volume, MAKELONG(32768, 32768));
        EndVolumeOverride();
        waveOutGetVolume(1, &volume);
        EXPECT_EQ(volume, 0x12341234u);
        // A second end puts the same saved volume back again.
        waveOutSetVolume(1, 0x00010001);
        EndVolumeOverride();
        waveOutGetVolume(1, &volume);
        EXPECT_EQ(volume, 0x12341234u);
    });
}

TEST(VolumeOverride, LevelsFromTheTableAndNothingWhenSwitchedOff) {
    ClockHarness clock;
    clock.Start("-N");
    clock.Call([] {
        DWORD volume = 0;
        waveOutSetVolume(0, 0x11111111);
        EndVolumeOverride();  // no begin yet in this run: nothing changes
        waveOutGetVolume(0, &volume);
        EXPECT_EQ(volume, 0x11111111u);

        Settings.SetVolume = 0;
        BeginVolumeOverride();
        waveOutGetVolume(0, &volume);
        EXPECT_EQ(volume, 0x11111111u);

        Settings.SetVolume = 1;
        for (SHORT level : {0, 5, 10}) {
            Settings.WaveVolume = level;
            BeginVolumeOverride();
            waveOutGetVolume(0, &volume);
            EXPECT_EQ(volume, MAKELONG(VolumeTable[level], VolumeTable[level]));
            EndVolumeOverride();
        }
        EXPECT_EQ(VolumeTable[10], 65535);
        EXPECT_EQ(VolumeTable[5], 32768);

        // Switched off between begin and end: the clock's level stays.
        BeginVolumeOverride();
        Settings.SetVolume = 0;
        EndVolumeOverride();
        waveOutGetVolume(0, &volume);
        EXPECT_EQ(volume, MAKELONG(VolumeTable[10], VolumeTable[10]));
    });
}

TEST(VolumeOverride, TheSpokenTimePlaysAtTheClocksLevel) {
    ClockHarness clock;
    clock.Start("-N");
    clock.Call([] {
        waveOutSetVolume(0, 0xFFFFFFFF);
        Settings.SetVolume = 1;
        Settings.WaveVolume = 2;
    });
    clock.Sound().Clear();
    clock.Call([] { AnnounceTime(9, 0); });
    const auto played = clock.Sound().played();
    ASSERT_EQ(played.size(), clock.SoundRequests().size()) << "every fragment of the phrase is heard";
    ASSERT_GE(played.size(), 3u);
    for (const auto& sound : played) EXPECT_EQ(sound.level, (uint32_t)MAKELONG(13107, 13107)) << sound.name;
    clock.Call([] {
        DWORD volume = 0;
        waveOutGetVolume(0, &volume);
        EXPECT_EQ(volume, 0xFFFFFFFFu);
    });
}

TEST(Speech, ANameWithoutARecordingIsSilenceAndReturnsAtOnce) {
    ClockHarness clock;
    clock.Start("-N");
    clock.Sound().Clear();
    const uint64_t before = clock.Now();
    clock.Call([] { PlayWaveResource("WCUCKO"); });
    EXPECT_EQ(clock.SoundRequests(), (Names{"-"}));
    EXPECT_TRUE(clock.Sound().played().empty());
    EXPECT_EQ(clock.Now(), before);
}

}  // namespace
