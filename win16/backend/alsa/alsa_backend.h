// Sound through ALSA. This header is all the platform core sees of it: no
// ALSA type appears here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "mmsystem/sound_devices.h"
#include "mmsystem/wave_sink.h"

namespace win16::alsa {

// A playback stream on the PCM `device` ("default": whatever the system's
// configuration makes of it, a sound server or a card), opened on the
// first sound with a buffer of about 80 ms.
std::unique_ptr<mmsystem::WaveSink> MakePcmSink(const std::string& device);

// The playback PCM devices and raw MIDI outputs of the sound cards. Without
// a card, a `pcm_device` that still opens (a sound server, a configured
// plugin) counts as one wave output.
std::unique_ptr<mmsystem::SoundDevices> MakeDevices(const std::string& pcm_device);

// How often, in this process, a stream ran dry and had to be restarted.
uint64_t UnderrunCount();

}  // namespace win16::alsa
