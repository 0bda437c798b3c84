#include "mmsystem/pcm_convert.h"

namespace win16::mmsystem {
namespace {

int32_t ReadSample(const std::byte* p, uint16_t bits) {
    if (bits == 8) return (std::to_integer<int32_t>(p[0]) - 128) << 8;
    return static_cast<int16_t>(std::to_integer<uint16_t>(p[0]) | (std::to_integer<uint16_t>(p[1]) << 8));
}

void WriteSample(int32_t value, uint16_t bits, std::vector<std::byte>& out) {
    if (bits == 8) {
        out.push_back(static_cast<std::byte>((value >> 8) + 128));
        return;
    }
    const auto word = static_cast<uint16_t>(static_cast<int16_t>(value));
    out.push_back(static_cast<std::byte>(word & 0xFF));
    out.push_back(static_cast<std::byte>(word >> 8));
}

int32_t Scale(int32_t sample, uint32_t level) { return static_cast<int32_t>(int64_t{sample} * level / 0xFFFF); }

}  // namespace

void ScaleByVolume(const PcmFormat& format, std::span<const std::byte> frames, uint32_t volume,
                   std::vector<std::byte>& out) {
    out.reserve(out.size() + frames.size());
    if (volume == kFullVolume) {
        out.insert(out.end(), frames.begin(), frames.end());
        return;
    }
    const uint32_t levels[2] = {volume & 0xFFFF, volume >> 16};
    const size_t sample_bytes = format.bits / 8;
    const size_t count = frames.size() / sample_bytes;
    for (size_t i = 0; i < count; i++) {
        const uint32_t level = levels[format.channels == 2 ? i % 2 : 0];
        const std::byte* sample = &frames[i * sample_bytes];
        if (format.bits == 8) {
            // Scaled around the silent middle, 128, in its own 8 bits, so
            // that loud and soft halves round alike.
            out.push_back(static_cast<std::byte>(128 + Scale(std::to_integer<int32_t>(sample[0]) - 128, level)));
        } else {
            WriteSample(Scale(ReadSample(sample, 16), level), 16, out);
        }
    }
}

PcmConverter::PcmConverter(const PcmFormat& from, const PcmFormat& to) : from_(from), to_(to) {}

PcmConverter::Frame PcmConverter::Decode(const std::byte* frame) const {
    const size_t step = from_.bits / 8;
    const int32_t left = ReadSample(frame, from_.bits);
    const int32_t right = from_.channels == 2 ? ReadSample(frame + step, from_.bits) : left;
    if (to_.channels == 1) return {(left + right) / 2, 0};
    return {left, right};
}

void PcmConverter::Encode(const Frame& frame, std::vector<std::byte>& out) const {
    for (uint16_t c = 0; c < to_.channels; c++) WriteSample(frame[c], to_.bits, out);
}

PcmConverter::Frame PcmConverter::Interpolate(const Frame& a, const Frame& b, uint64_t weight_b) const {
    Frame result{};
    const auto weight_a = static_cast<int64_t>(to_.rate - weight_b);
    for (size_t c = 0; c < 2; c++)
        result[c] = static_cast<int32_t>((a[c] * weight_a + b[c] * static_cast<int64_t>(weight_b)) / to_.rate);
    return result;
}

void PcmConverter::Emit(const std::vector<Frame>& chunk, uint64_t chunk_start, bool at_end,
                        std::vector<std::byte>& out) {
    // Input frame chunk_start - 1, the one before this piece, is last_.
    auto frame_at = [&](uint64_t index) -> const Frame& {
        return index < chunk_start ? last_ : chunk[static_cast<size_t>(index - chunk_start)];
    };
    for (;;) {
        const uint64_t position = frames_out_ * from_.rate;
        const uint64_t index = position / to_.rate;
        const uint64_t weight = position % to_.rate;
        if (index >= frames_in_) return;
        const bool has_next = index + 1 < frames_in_;
        // Between two input frames: wait for the second, unless the sound
        // has ended, when the last frame is held.
        if (weight != 0 && !has_next && !at_end) return;
        const Frame& a = frame_at(index);
        Encode(weight != 0 && has_next ? Interpolate(a, frame_at(index + 1), weight) : a, out);
        frames_out_++;
    }
}

void PcmConverter::Convert(std::span<const std::byte> frames, std::vector<std::byte>& out) {
    const size_t frame_bytes = from_.FrameBytes();
    const size_t count = frames.size() / frame_bytes;
    if (count == 0) return;
    std::vector<Frame> chunk(count);
    for (size_t i = 0; i < count; i++) chunk[i] = Decode(&frames[i * frame_bytes]);
    const uint64_t chunk_start = frames_in_;
    frames_in_ += count;
    Emit(chunk, chunk_start, false, out);
    last_ = chunk.back();
}

void PcmConverter::Finish(std::vector<std::byte>& out) {
    Emit({}, frames_in_, true, out);
    frames_in_ = 0;
    frames_out_ = 0;
    last_ = {};
}

}  // namespace win16::mmsystem
