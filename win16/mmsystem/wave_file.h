// Reading RIFF WAVE files: where the PCM samples lie and in what format.
//
// Only what can be played is accepted: PCM (plain, or the extensible form
// with the PCM sub-format), 8 or 16 bits, mono or stereo, 1000..384000
// frames per second. Everything else, damaged or not, is "not playable",
// which the sound service turns into silence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "mmsystem/pcm_format.h"

namespace win16::mmsystem {

struct WaveLayout {
    PcmFormat format;
    size_t data_offset = 0;  // from the start of the file
    size_t data_bytes = 0;   // whole frames only, never past the end
};

// Looks at nothing outside `file`. Chunks may come in any order; an odd-sized
// chunk is followed by a pad byte; a data chunk that says it is longer than
// the file is cut to the frames present. A sound without a single frame is
// not playable either.
std::optional<WaveLayout> ParseWave(std::span<const std::byte> file);

// The length of a RIFF file as its own header states it (8 + the RIFF size),
// or 0 when `header` (at least 12 bytes) is not the start of a RIFF WAVE file.
uint64_t StatedRiffLength(std::span<const std::byte, 12> header);

}  // namespace win16::mmsystem
