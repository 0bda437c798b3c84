// Starting and stopping the sound service of a process: which backend plays
// (NOZOS_AUDIO) and where requests are logged (NOZOS_SOUND_LOG).
//
// main() calls StartSound(SoundConfigFromEnvironment()) before the program
// runs and StopSound() after; a test passes a RecordingSink and reads what
// was played from it. A sound function called before StartSound starts the
// service from the environment.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "mmsystem/recording_sink.h"
#include "mmsystem/sound_devices.h"
#include "mmsystem/streaming_player.h"
#include "mmsystem/wave_sink.h"

namespace win16::mmsystem {

struct SoundConfig {
    enum class Output {
        kAlsa,       // an ALSA PCM, "default" unless alsa_device says otherwise
        kNull,       // everything discarded at once
        kFile,       // everything into one WAV file at file_path
        kRecording,  // recording, a RecordingSink, for tests
        kCustom,     // make_sink's sink on the playback thread, for benchmarks
    };
    Output output = Output::kAlsa;
    std::string alsa_device = "default";
    std::string file_path;  // a Unix path
    std::string log_path;   // empty: no log
    std::shared_ptr<RecordingSink> recording;
    std::function<std::unique_ptr<WaveSink>()> make_sink;
    StreamingTiming timing;
};

// The host's sound (ALSA's, from backend/alsa), which the program's start
// hands in: its devices and a stream on the PCM `device` names.
struct HostSound {
    std::unique_ptr<SoundDevices> (*devices)(const std::string& device) = nullptr;
    std::unique_ptr<WaveSink> (*sink)(const std::string& device) = nullptr;
};
// Without it, the kAlsa output plays nothing, as kNull does.
void SetHostSound(HostSound host);

// NOZOS_AUDIO = alsa | alsa:PCM | null | file:PATH (unset or unknown: alsa),
// NOZOS_SOUND_LOG = PATH.
SoundConfig SoundConfigFromEnvironment();

// Ends a service already running first. Every device volume starts full.
void StartSound(const SoundConfig& config);
// Ends whatever plays and closes the devices.
void StopSound();

}  // namespace win16::mmsystem
