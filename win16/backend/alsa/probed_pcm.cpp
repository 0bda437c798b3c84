/*
 * Holds at most one opened PCM, in a function-local static behind a mutex, between the code that
 * stores it and the first open that asks for the same device by name. Storing another closes the
 * one still held.
 */
#include "backend/alsa/probed_pcm.h"

#include <mutex>

namespace win16::alsa {
namespace {

struct Probed {
    std::mutex mutex;
    std::string device;
    PcmHandle pcm;
};

Probed& TheProbed() {
    static Probed probed;
    return probed;
}

}  // namespace

PcmHandle OpenPlayback(const std::string& device) {
    snd_pcm_t* raw = nullptr;
    if (snd_pcm_open(&raw, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
    return PcmHandle(raw);
}

void KeepProbedPcm(const std::string& device, PcmHandle pcm) {
    Probed& probed = TheProbed();
    std::lock_guard lock(probed.mutex);
    probed.device = device;
    probed.pcm = std::move(pcm);
}

PcmHandle TakeOrOpenPlayback(const std::string& device) {
    Probed& probed = TheProbed();
    {
        std::lock_guard lock(probed.mutex);
        // Moving the handle out leaves it null, so the next call opens anew.
        if (probed.pcm && probed.device == device) return std::move(probed.pcm);
    }
    return OpenPlayback(device);
}

}  // namespace win16::alsa
