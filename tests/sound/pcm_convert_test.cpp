#include "mmsystem/pcm_convert.h"

#include <gtest/gtest.h>

#include "wave_builder.h"

namespace sound_test {
namespace {

using win16::mmsystem::kFullVolume;
using win16::mmsystem::PcmConverter;
using win16::mmsystem::ScaleByVolume;

Bytes Pcm16(std::initializer_list<int16_t> values) {
    Bytes out;
    for (int16_t v : values) Put16(out, static_cast<uint16_t>(v));
    return out;
}

std::vector<int16_t> Read16(const Bytes& bytes) {
    std::vector<int16_t> out;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        out.push_back(static_cast<int16_t>(std::to_integer<uint16_t>(bytes[i]) | (std::to_integer<uint16_t>(bytes[i + 1]) << 8)));
    return out;
}

Bytes Scaled(const PcmFormat& f, const Bytes& in, uint32_t volume) {
    Bytes out;
    ScaleByVolume(f, in, volume, out);
    return out;
}

TEST(Volume, ScalesEachChannelByItsOwnLevel) {
    const PcmFormat stereo16{2, 22050, 16};
    // Left at half (32768), right silent.
    EXPECT_EQ(Read16(Scaled(stereo16, Pcm16({1000, 1000, -1000, 32767}), 0x00008000)),
              (std::vector<int16_t>{500, 0, -500, 0}));
    EXPECT_EQ(Read16(Scaled(stereo16, Pcm16({-32768, 32767}), 0xFFFF0000)), (std::vector<int16_t>{0, 32767}));
    const Bytes loud = Pcm16({-32768, 32767, 5, -5});
    EXPECT_EQ(Scaled(stereo16, loud, kFullVolume), loud);
}

TEST(Volume, ScalesEightBitSamplesAroundTheirMiddleAndMonoByTheLeftLevel) {
    const PcmFormat mono8{1, 11025, 8};
    EXPECT_EQ(Scaled(mono8, Samples({200, 0, 128, 255}), 0x00008000), Samples({164, 64, 128, 191}));
    EXPECT_EQ(Scaled(mono8, Samples({200, 0, 255}), 0xFFFF0000), Samples({128, 128, 128}));
}

TEST(Converter, UpsamplesByInterpolationAndWidensMonoEightBitToStereo) {
    PcmConverter convert({1, 11025, 8}, {2, 22050, 16});
    Bytes out;
    convert.Convert(Samples({138, 148, 158}), out);  // +10, +20, +30 around the middle
    convert.Finish(out);
    EXPECT_EQ(Read16(out),
              (std::vector<int16_t>{2560, 2560, 3840, 3840, 5120, 5120, 6400, 6400, 7680, 7680, 7680, 7680}));
}

TEST(Converter, GivesTheSameOutputWhateverThePiecesAndStartsAfreshAfterFinish) {
    const PcmFormat from{2, 8000, 16};
    const PcmFormat to{1, 22050, 8};
    Bytes input;
    for (int i = 0; i < 400; i++) Put16(input, static_cast<uint16_t>(static_cast<int16_t>(i * 150 - 30000)));
    PcmConverter whole(from, to);
    Bytes expected;
    whole.Convert(input, expected);
    whole.Finish(expected);
    EXPECT_EQ(expected.size(), (200u * 22050 + 7999) / 8000);  // ceil(N * to / from)

    PcmConverter pieces(from, to);
    for (int round = 0; round < 2; round++) {
        Bytes out;
        for (size_t at = 0; at < input.size(); at += 4 * 3)
            pieces.Convert({input.data() + at, std::min<size_t>(12, input.size() - at)}, out);
        pieces.Finish(out);
        EXPECT_EQ(out, expected) << "round " << round;
    }
}

TEST(Converter, DownsamplesAndAveragesStereoIntoMono) {
    PcmConverter convert({2, 44100, 16}, {1, 22050, 16});
    Bytes out;
    convert.Convert(Pcm16({100, 300, 7, 7, -100, -300, 7, 7, 1000, 2000}), out);
    convert.Finish(out);
    EXPECT_EQ(Read16(out), (std::vector<int16_t>{200, -200, 1500}));
}

}  // namespace
}  // namespace sound_test
