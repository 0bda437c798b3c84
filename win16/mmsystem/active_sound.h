// The running sound service, shared by sndPlaySound, waveOut* and midiOut*.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "mmsystem/recording_sink.h"
#include "mmsystem/sound_devices.h"
#include "mmsystem/sound_log.h"
#include "mmsystem/sound_player.h"
#include "win16/types.h"

namespace win16::mmsystem {

struct ActiveSound {
    std::shared_ptr<RecordingSink> recording;  // set for the recording output
    std::unique_ptr<SoundDevices> owned_devices;
    SoundDevices* devices = nullptr;
    std::map<HANDLE, std::unique_ptr<MidiPort>> midi_ports;  // open MIDI outputs by handle
    std::unique_ptr<SoundPlayer> owned_player;
    SoundPlayer* player = nullptr;
    std::unique_ptr<SoundLog> log;
};

std::mutex& ActiveSoundMutex();
// The running service, started from the environment if none runs; only
// with ActiveSoundMutex() held.
ActiveSound& ActiveSoundLocked();

// Calls `use` with the running service under the lock that serialises every
// sound function.
template <typename Use>
auto WithActiveSound(Use use) {
    std::lock_guard lock(ActiveSoundMutex());
    return use(ActiveSoundLocked());
}

}  // namespace win16::mmsystem
