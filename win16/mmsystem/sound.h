// A sound ready to be played, and how one is made from what a program hands
// to sndPlaySound.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "mmsystem/pcm_format.h"

namespace win16::mmsystem {

struct Sound {
    PcmFormat format;
    std::span<const std::byte> samples;  // whole frames
    std::shared_ptr<const void> owner;   // keeps `samples` alive: a mapping, a copy, or nothing
};

// A WAVE file on disk (a Unix path); null when it is not playable.
std::shared_ptr<const Sound> LoadSoundFile(const std::string& unix_path);

// A RIFF file in memory. `extent` is how many bytes may be read from
// `image`, 0 when unknown: the image's own header then tells its length,
// trusted only up to a sane limit. With `copy` the samples are copied, so
// that the caller may free the image while it plays; otherwise the caller
// keeps it alive for as long as the sound plays.
std::shared_ptr<const Sound> LoadSoundImage(const void* image, size_t extent, bool copy);

}  // namespace win16::mmsystem
