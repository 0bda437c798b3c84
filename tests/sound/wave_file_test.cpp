#include "mmsystem/wave_file.h"

#include <gtest/gtest.h>

#include "wave_builder.h"

namespace sound_test {
namespace {

using win16::mmsystem::ParseWave;

const PcmFormat kMono8{1, 22050, 8};
const PcmFormat kStereo16{2, 44100, 16};

std::optional<win16::mmsystem::WaveLayout> Parse(const Bytes& file) { return ParseWave({file.data(), file.size()}); }

TEST(WaveFile, FindsFormatAndSamplesOfEveryPlayableShape) {
    for (const PcmFormat& f : {kMono8, kStereo16, PcmFormat{2, 1000, 8}, PcmFormat{1, 384000, 16}}) {
        const Bytes samples = Ramp(f, 5, 3);
        const Bytes file = Wave(f, samples);
        const auto layout = Parse(file);
        ASSERT_TRUE(layout) << f.channels << "ch " << f.rate << " " << f.bits;
        EXPECT_EQ(layout->format, f);
        EXPECT_EQ(layout->data_offset, 44u);
        EXPECT_EQ(layout->data_bytes, samples.size());
    }
}

TEST(WaveFile, AcceptsChunksInAnyOrderWithOddChunksPadded) {
    Bytes chunks;
    PutChunk(chunks, "LIST", Samples({1, 2, 3}));  // odd: a pad byte follows
    PutChunk(chunks, "data", Samples({10, 11, 12}));
    PutChunk(chunks, "fmt ", FmtBody(kMono8));
    const Bytes file = Riff(chunks);
    const auto layout = Parse(file);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->data_offset, 12u + 8 + 4 + 8);
    EXPECT_EQ(layout->data_bytes, 3u);
    EXPECT_EQ(file[layout->data_offset], std::byte{10});
}

TEST(WaveFile, AcceptsTheExtensibleFormOnlyWithThePcmSubFormat) {
    Bytes pcm;
    PutChunk(pcm, "fmt ", ExtensibleFmtBody(kStereo16));
    PutChunk(pcm, "data", Ramp(kStereo16, 2, 0));
    const auto layout = Parse(Riff(pcm));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->format, kStereo16);

    Bytes floats;
    PutChunk(floats, "fmt ", ExtensibleFmtBody(kStereo16, false));
    PutChunk(floats, "data", Ramp(kStereo16, 2, 0));
    EXPECT_FALSE(Parse(Riff(floats)));
}

TEST(WaveFile, ClipsSamplesThatRunPastTheEndToWholeFrames) {
    Bytes chunks;
    PutChunk(chunks, "fmt ", FmtBody(kStereo16));
    PutChunk(chunks, "data", Ramp(kStereo16, 3, 0), 0xFFFFFFFF);  // claims 4 GB
    Bytes file = Riff(chunks);
    file.pop_back();  // half a frame at the end
    const auto layout = Parse(file);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->data_bytes, 2 * kStereo16.FrameBytes());
}

TEST(WaveFile, RejectsWhatCannotBePlayed) {
    auto with_fmt = [](const Bytes& fmt_body) {
        Bytes chunks;
        PutChunk(chunks, "fmt ", fmt_body);
        PutChunk(chunks, "data", Samples({1, 2, 3, 4}));
        return Riff(chunks);
    };
    auto with_format = [&](PcmFormat f, uint16_t tag = 1) { return with_fmt(FmtBody(f, tag)); };
    Bytes fmt_past_end;
    PutChunk(fmt_past_end, "fmt ", FmtBody(kMono8), 0xFFFFFFF0);
    Bytes only_fmt;
    PutChunk(only_fmt, "fmt ", FmtBody(kMono8));
    Bytes only_data;
    PutChunk(only_data, "data", Samples({1, 2}));
    Bytes empty_data;
    PutChunk(empty_data, "fmt ", FmtBody(kMono8));
    PutChunk(empty_data, "data", {});
    Bytes not_wave = with_format(kMono8);
    not_wave[8] = std::byte{'A'};
    Bytes not_riff = with_format(kMono8);
    not_riff[0] = std::byte{'R'}, not_riff[1] = std::byte{'I'}, not_riff[2] = std::byte{'F'}, not_riff[3] = std::byte{'X'};
    Bytes short_fmt_body = FmtBody(kMono8);
    short_fmt_body.resize(14);
    Bytes random;
    for (int i = 0; i < 200; i++) random.push_back(static_cast<std::byte>((i * 131 + 17) & 0xFF));

    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"random bytes", random},
        {"not RIFF", not_riff},
        {"not WAVE", not_wave},
        {"no data chunk", Riff(only_fmt)},
        {"no fmt chunk", Riff(only_data)},
        {"no samples", Riff(empty_data)},
        {"fmt chunk past the end", Riff(fmt_past_end)},
        {"fmt chunk too short", with_fmt(short_fmt_body)},
        {"compressed (ADPCM)", with_format(kMono8, 2)},
        {"IEEE float", with_format({1, 22050, 16}, 3)},
        {"no channels", with_format({0, 22050, 8})},
        {"three channels", with_format({3, 22050, 8})},
        {"24 bits", with_format({1, 22050, 24})},
        {"4 bits", with_format({1, 22050, 4})},
        {"rate too low", with_format({1, 999, 8})},
        {"rate too high", with_format({1, 384001, 8})},
    };
    for (const auto& [what, file] : cases) EXPECT_FALSE(Parse(file)) << what;
}

TEST(WaveFile, TruncatedAnywhereIsNotPlayableUntilAFrameIsPresent) {
    const Bytes samples = Ramp(kStereo16, 4, 9);
    const Bytes file = Wave(kStereo16, samples);
    constexpr size_t kDataStart = 44;
    for (size_t length = 0; length <= file.size(); length++) {
        // A copy of exactly `length` bytes, so that a sanitizer sees any read past it.
        const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
        const auto layout = Parse(cut);
        const size_t whole_frames = length < kDataStart ? 0 : (length - kDataStart) / kStereo16.FrameBytes();
        if (whole_frames == 0) {
            EXPECT_FALSE(layout) << length;
        } else {
            ASSERT_TRUE(layout) << length;
            EXPECT_EQ(layout->data_bytes, whole_frames * kStereo16.FrameBytes()) << length;
            EXPECT_LE(layout->data_offset + layout->data_bytes, length);
        }
    }
}

}  // namespace
}  // namespace sound_test
