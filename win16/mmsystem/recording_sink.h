// The sound backend for tests: it plays nothing and records everything.
//
// Each request is recorded as it comes, and each sound that would be heard
// with its format and its samples (after the program's output level). With
// a virtual clock installed, a synchronous sound lets its length pass on
// it, so the program under test sees time go by as it would; an
// asynchronous sound counts as playing until its length has passed on the
// clock, a repeating one until the next request.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "mmsystem/pcm_format.h"
#include "mmsystem/sound_devices.h"
#include "mmsystem/sound_player.h"

namespace win16::mmsystem {

struct SoundRequestRecord {
    uint64_t ms = 0;  // win16::Time().MonotonicMs() at the request
    unsigned flags = 0;
    std::string name;  // as the sound log writes it: a resource name, a path, <memory> or -
};

struct PlayedSound {
    PcmFormat format;
    std::vector<std::byte> samples;  // as heard; only the first kMaxRecordedBytes of a huge sound
    uint64_t start_ms = 0;
    uint64_t length_ms = 0;
    unsigned flags = 0;
    std::string name;
    uint32_t level = 0;                  // the output level it was played at
    std::optional<uint64_t> stopped_ms;  // when a later request cut it short
};

class RecordingSink final : public SoundPlayer, public SoundDevices {
public:
    // A test never looks at more, and a file of gigabytes must not be copied.
    static constexpr size_t kMaxRecordedBytes = 16u << 20;

    struct Devices {
        unsigned wave_out = 1;
        std::set<unsigned> without_volume = {};  // wave outputs that refuse a volume
        unsigned midi_out = 0;
        std::set<unsigned> midi_busy = {};  // MIDI outputs held by "another program"
    };

    RecordingSink() = default;
    explicit RecordingSink(Devices devices) : devices_(std::move(devices)) {}

    std::vector<SoundRequestRecord> requests() const;
    std::vector<PlayedSound> played() const;
    // Messages sent to MIDI outputs, in order.
    std::vector<std::vector<uint8_t>> midi_sent() const;
    void SetDevices(Devices devices);
    void Clear();
    // Called on the program's thread as each sound starts, before any of it
    // is heard: what a test looks at while a sound plays (the screen).
    void SetPlayObserver(std::function<void(const std::string& name)> observer);

    // Called by the sound service.
    void RecordRequest(const SoundRequestRecord& request);
    void Play(const PlayRequest& request) override;
    void Stop() override;
    bool IsPlaying() override;
    unsigned WaveOutCount() override;
    bool HasVolumeControl(unsigned device) override;
    unsigned MidiOutCount() override;
    MidiOpenResult OpenMidiOut(unsigned device) override;

private:
    class Port;
    bool PlayingNow(uint64_t now) const;
    void SendMidi(std::span<const uint8_t> message);

    mutable std::mutex mutex_;
    std::function<void(const std::string& name)> observer_;
    Devices devices_;
    std::vector<SoundRequestRecord> requests_;
    std::vector<PlayedSound> played_;
    std::vector<std::vector<uint8_t>> midi_sent_;
};

}  // namespace win16::mmsystem
