// The PCM that counting the wave outputs opened to see whether a sound
// server answers, kept for the first sound: the server is then connected
// to once, not once for the count and again to play. Only a device that
// is not a card is probed so, so nothing is held that another program
// could want.
#pragma once

#include <alsa/asoundlib.h>

#include <memory>
#include <string>

namespace win16::alsa {

struct PcmCloser {
    void operator()(snd_pcm_t* pcm) const { snd_pcm_close(pcm); }
};
using PcmHandle = std::unique_ptr<snd_pcm_t, PcmCloser>;

// Opens `device` for playback, not blocking on one that is busy.
PcmHandle OpenPlayback(const std::string& device);

// Keeps an opened, not yet configured PCM of `device` for the next open.
void KeepProbedPcm(const std::string& device, PcmHandle pcm);
// The kept PCM of `device`, or else a new one; null when it cannot open.
PcmHandle TakeOrOpenPlayback(const std::string& device);

}  // namespace win16::alsa
