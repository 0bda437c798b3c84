// What a backend tells about its devices: how many wave and MIDI outputs
// there are, which wave outputs take a volume, and opening a MIDI output.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace win16::mmsystem {

class MidiPort {
public:
    virtual ~MidiPort() = default;
    // Sends one complete MIDI message; false when the device failed.
    virtual bool Send(std::span<const uint8_t> message) = 0;
};

enum class MidiOpenError { kNone, kBadDevice, kAllocated, kFailed };

struct MidiOpenResult {
    std::unique_ptr<MidiPort> port;  // set when error is kNone
    MidiOpenError error = MidiOpenError::kNone;
};

class SoundDevices {
public:
    virtual ~SoundDevices() = default;
    virtual unsigned WaveOutCount() = 0;
    // The program's own level is applied in software, so every device takes
    // one unless a backend says otherwise.
    virtual bool HasVolumeControl(unsigned device) = 0;
    virtual unsigned MidiOutCount() = 0;
    virtual MidiOpenResult OpenMidiOut(unsigned device) = 0;
};

// The devices of the null and file outputs: one wave output, no MIDI.
class SingleWaveDevice final : public SoundDevices {
public:
    unsigned WaveOutCount() override { return 1; }
    bool HasVolumeControl(unsigned device) override { return device == 0; }
    unsigned MidiOutCount() override { return 0; }
    MidiOpenResult OpenMidiOut(unsigned) override { return {nullptr, MidiOpenError::kBadDevice}; }
};

}  // namespace win16::mmsystem
