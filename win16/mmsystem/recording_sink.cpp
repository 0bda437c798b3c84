#include "mmsystem/recording_sink.h"

#include <algorithm>

#include "kernel/time_source.h"
#include "mmsystem/output_level.h"
#include "mmsystem/pcm_convert.h"
#include "win16/mmsystem.h"

namespace win16::mmsystem {

class RecordingSink::Port final : public MidiPort {
public:
    explicit Port(RecordingSink& owner) : owner_(owner) {}
    bool Send(std::span<const uint8_t> message) override {
        owner_.SendMidi(message);
        return true;
    }

private:
    RecordingSink& owner_;
};

std::vector<SoundRequestRecord> RecordingSink::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<PlayedSound> RecordingSink::played() const {
    std::lock_guard lock(mutex_);
    return played_;
}

std::vector<std::vector<uint8_t>> RecordingSink::midi_sent() const {
    std::lock_guard lock(mutex_);
    return midi_sent_;
}

void RecordingSink::SetDevices(Devices devices) {
    std::lock_guard lock(mutex_);
    devices_ = std::move(devices);
}

void RecordingSink::Clear() {
    std::lock_guard lock(mutex_);
    requests_.clear();
    played_.clear();
    midi_sent_.clear();
}

void RecordingSink::RecordRequest(const SoundRequestRecord& request) {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
}

bool RecordingSink::PlayingNow(uint64_t now) const {
    if (played_.empty()) return false;
    const PlayedSound& last = played_.back();
    if (last.stopped_ms) return false;
    const bool loops = (last.flags & SND_ASYNC) != 0 && (last.flags & SND_LOOP) != 0;
    return loops || now < last.start_ms + last.length_ms;
}

void RecordingSink::SetPlayObserver(std::function<void(const std::string& name)> observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

void RecordingSink::Play(const PlayRequest& request) {
    Stop();
    std::function<void(const std::string&)> observer;
    {
        std::lock_guard lock(mutex_);
        observer = observer_;
    }
    if (observer) observer(request.name);
    const Sound& sound = *request.sound;
    PlayedSound record;
    record.format = sound.format;
    record.level = PlaybackLevel();
    const size_t kept = std::min(sound.samples.size(), kMaxRecordedBytes - kMaxRecordedBytes % sound.format.FrameBytes());
    ScaleByVolume(sound.format, sound.samples.first(kept), record.level, record.samples);
    record.start_ms = Time().MonotonicMs();
    record.length_ms = sound.format.BytesToMs(sound.samples.size());
    record.flags = request.flags;
    record.name = request.name;
    const uint64_t length = record.length_ms;
    {
        std::lock_guard lock(mutex_);
        played_.push_back(std::move(record));
    }
    if (request.sync() && Time().IsVirtual()) Time().Pass(length);
}

void RecordingSink::Stop() {
    std::lock_guard lock(mutex_);
    const uint64_t now = Time().MonotonicMs();
    if (PlayingNow(now)) played_.back().stopped_ms = now;
}

bool RecordingSink::IsPlaying() {
    std::lock_guard lock(mutex_);
    return PlayingNow(Time().MonotonicMs());
}

unsigned RecordingSink::WaveOutCount() {
    std::lock_guard lock(mutex_);
    return devices_.wave_out;
}

bool RecordingSink::HasVolumeControl(unsigned device) {
    std::lock_guard lock(mutex_);
    return device < devices_.wave_out && devices_.without_volume.count(device) == 0;
}

unsigned RecordingSink::MidiOutCount() {
    std::lock_guard lock(mutex_);
    return devices_.midi_out;
}

MidiOpenResult RecordingSink::OpenMidiOut(unsigned device) {
    std::lock_guard lock(mutex_);
    if (device >= devices_.midi_out) return {nullptr, MidiOpenError::kBadDevice};
    if (devices_.midi_busy.count(device) != 0) return {nullptr, MidiOpenError::kAllocated};
    return {std::make_unique<Port>(*this), MidiOpenError::kNone};
}

void RecordingSink::SendMidi(std::span<const uint8_t> message) {
    std::lock_guard lock(mutex_);
    midi_sent_.emplace_back(message.begin(), message.end());
}

}  // namespace win16::mmsystem
