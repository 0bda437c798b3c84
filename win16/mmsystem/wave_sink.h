// What the playback thread drives: one sound device (or its stand-in),
// played one sound after another. Only the playback thread calls it.
#pragma once

#include <chrono>
#include <cstddef>
#include <span>

#include "mmsystem/pcm_format.h"

namespace win16::mmsystem {

class WaveSink {
public:
    virtual ~WaveSink() = default;

    // Readies the device for a sound in `format`. A device still open in the
    // same format keeps its stream running, so that the sound follows the
    // previous one without a gap. False when the device cannot play it.
    virtual bool Begin(const PcmFormat& format) = 0;
    // Hands whole frames to the device, blocking while its buffer is full.
    // False when the device failed; the sound is then given up.
    virtual bool Write(std::span<const std::byte> frames) = 0;
    // The sound's last frame has been written.
    virtual void End() = 0;
    // Blocks until all but a few milliseconds of what was written have been
    // heard: the caller can then queue the next sound before the device runs
    // dry, and still learns of the end close to when it is heard.
    virtual void WaitNearlyPlayed() = 0;
    // Drops whatever is queued, at once; the device stays open.
    virtual void Discard() = 0;
    // Called while the device is open and nothing plays. Keeps a running
    // stream from running dry and tells how long it may be left alone.
    virtual std::chrono::milliseconds KeepAlive() = 0;
    // Lets the device go after some idle seconds; Begin opens it again.
    virtual void Close() = 0;
    // False for a sink that takes everything at once instead of playing in
    // real time: a repeating sound is then written once, not forever.
    virtual bool PlaysInRealTime() const = 0;
};

}  // namespace win16::mmsystem
