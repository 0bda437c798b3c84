// A sound ready to be played, and how one is made from what a program hands
// to sndPlaySound.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "kernel/regular_file.h"
#include "mmsystem/pcm_format.h"

namespace win16::mmsystem {

struct Sound {
    PcmFormat format;
    std::span<const std::byte> samples;  // whole frames
    std::shared_ptr<const void> owner;   // keeps `samples` alive: a copy, or nothing
    // The file the samples were read from; a sound whose file changes while
    // it plays ends there, as the file it was asked for is gone.
    std::shared_ptr<const kernel::RegularFile> source;

    bool SourceChanged() const { return source && !source->Unchanged(); }
};

// The most of a WAVE file that is read to be played: over twelve minutes of
// CD-quality sound. A longer file plays its beginning.
constexpr size_t kMaxSoundFileBytes = 128u << 20;

// A WAVE file on disk (a Unix path), read into memory; null when it is not
// a regular file or not playable.
std::shared_ptr<const Sound> LoadSoundFile(const std::string& unix_path);

// A RIFF file in memory. `extent` is how many bytes may be read from
// `image`, 0 when unknown: the image's own header then tells its length,
// trusted only up to a sane limit. With `copy` the samples are copied, so
// that the caller may free the image while it plays; otherwise the caller
// keeps it alive for as long as the sound plays.
std::shared_ptr<const Sound> LoadSoundImage(const void* image, size_t extent, bool copy);

}  // namespace win16::mmsystem
