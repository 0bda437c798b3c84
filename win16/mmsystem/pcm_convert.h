// Changing PCM samples: the program's own output level, and conversion from
// one format to another (rate, channels, bits) for a device that stays in
// the format of the first sound it was given.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "mmsystem/pcm_format.h"

namespace win16::mmsystem {

// A device volume as waveOutSetVolume takes it: low word left, high word
// right, each 0..65535.
constexpr uint32_t kFullVolume = 0xFFFFFFFFu;

// Appends `frames` to `out`, scaled by `volume`. A mono sound follows the
// left level.
void ScaleByVolume(const PcmFormat& format, std::span<const std::byte> frames, uint32_t volume,
                   std::vector<std::byte>& out);

// Converts one sound, fed in pieces, by linear interpolation. Output frame n
// is taken at input position n * from.rate / to.rate, so a sound of N frames
// gives ceil(N * to.rate / from.rate) frames in all.
class PcmConverter {
public:
    PcmConverter(const PcmFormat& from, const PcmFormat& to);
    // Appends what the frames seen so far allow; whole input frames only.
    void Convert(std::span<const std::byte> frames, std::vector<std::byte>& out);
    // Appends the frames still held back at the end of the sound and starts
    // afresh for the next one.
    void Finish(std::vector<std::byte>& out);

private:
    using Frame = std::array<int32_t, 2>;  // 16-bit range, in the output's channels
    Frame Decode(const std::byte* frame) const;
    void Encode(const Frame& frame, std::vector<std::byte>& out) const;
    Frame Interpolate(const Frame& a, const Frame& b, uint64_t weight_b) const;
    // Emits every output frame that the input seen so far determines.
    void Emit(const std::vector<Frame>& chunk, uint64_t chunk_start, bool at_end, std::vector<std::byte>& out);

    PcmFormat from_;
    PcmFormat to_;
    uint64_t frames_in_ = 0;   // input frames seen in this sound
    uint64_t frames_out_ = 0;  // output frames emitted in this sound
    Frame last_{};             // the last input frame seen
};

}  // namespace win16::mmsystem
