// The shape of uncompressed PCM audio: what a WAVE file holds and what a
// sound device is opened for.
#pragma once

#include <cstddef>
#include <cstdint>

namespace win16::mmsystem {

struct PcmFormat {
    uint16_t channels = 1;  // 1 or 2
    uint32_t rate = 22050;  // frames per second
    uint16_t bits = 8;      // 8 (unsigned) or 16 (signed, little-endian)

    size_t FrameBytes() const { return static_cast<size_t>(channels) * (bits / 8); }
    uint64_t BytesToMs(uint64_t bytes) const { return bytes / FrameBytes() * 1000 / rate; }
    // Bytes of whole frames for `ms` milliseconds, at least one frame.
    size_t MsToBytes(uint32_t ms) const {
        const uint64_t frames = static_cast<uint64_t>(rate) * ms / 1000;
        return static_cast<size_t>(frames == 0 ? 1 : frames) * FrameBytes();
    }
    bool operator==(const PcmFormat&) const = default;
};

}  // namespace win16::mmsystem
