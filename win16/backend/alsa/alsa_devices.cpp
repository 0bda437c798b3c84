// Counting the sound cards' playback PCMs and raw MIDI outputs, and opening
// a raw MIDI output.
#include <alsa/asoundlib.h>

#include <string>
#include <vector>

#include "backend/alsa/alsa_backend.h"
#include "backend/alsa/probed_pcm.h"

namespace win16::alsa {
namespace {

using mmsystem::MidiOpenError;
using mmsystem::MidiOpenResult;

struct CtlCloser {
    void operator()(snd_ctl_t* ctl) const { snd_ctl_close(ctl); }
};
using CtlHandle = std::unique_ptr<snd_ctl_t, CtlCloser>;

struct RawMidiCloser {
    void operator()(snd_rawmidi_t* midi) const { snd_rawmidi_close(midi); }
};
using RawMidiHandle = std::unique_ptr<snd_rawmidi_t, RawMidiCloser>;

// Calls `visit` with the control handle and number of every sound card.
template <typename Visit>
void ForEachCard(Visit visit) {
    int card = -1;
    while (snd_card_next(&card) >= 0 && card >= 0) {
        snd_ctl_t* raw = nullptr;
        const std::string name = "hw:" + std::to_string(card);
        if (snd_ctl_open(&raw, name.c_str(), 0) < 0) continue;
        CtlHandle ctl(raw);
        visit(ctl.get(), card);
    }
}

unsigned CountCardPlaybackPcms() {
    unsigned count = 0;
    snd_pcm_info_t* info = nullptr;
    snd_pcm_info_alloca(&info);
    ForEachCard([&](snd_ctl_t* ctl, int) {
        int device = -1;
        while (snd_ctl_pcm_next_device(ctl, &device) >= 0 && device >= 0) {
            snd_pcm_info_set_device(info, static_cast<unsigned>(device));
            snd_pcm_info_set_subdevice(info, 0);
            snd_pcm_info_set_stream(info, SND_PCM_STREAM_PLAYBACK);
            if (snd_ctl_pcm_info(ctl, info) >= 0) count++;
        }
    });
    return count;
}

// Whether a device without a card (a sound server) answers; the PCM it
// opened plays the first sound.
bool PcmOpens(const std::string& device) {
    PcmHandle pcm = OpenPlayback(device);
    if (!pcm) return false;
    KeepProbedPcm(device, std::move(pcm));
    return true;
}

// "hw:CARD,DEVICE,SUBDEVICE" of every raw MIDI output, in card order.
std::vector<std::string> MidiOutputNames() {
    std::vector<std::string> names;
    snd_rawmidi_info_t* info = nullptr;
    snd_rawmidi_info_alloca(&info);
    ForEachCard([&](snd_ctl_t* ctl, int card) {
        int device = -1;
        while (snd_ctl_rawmidi_next_device(ctl, &device) >= 0 && device >= 0) {
            snd_rawmidi_info_set_device(info, static_cast<unsigned>(device));
            snd_rawmidi_info_set_subdevice(info, 0);
            snd_rawmidi_info_set_stream(info, SND_RAWMIDI_STREAM_OUTPUT);
            if (snd_ctl_rawmidi_info(ctl, info) < 0) continue;
            const unsigned subdevices = snd_rawmidi_info_get_subdevices_count(info);
            for (unsigned sub = 0; sub < subdevices; sub++)
                names.push_back("hw:" + std::to_string(card) + "," + std::to_string(device) + "," + std::to_string(sub));
        }
    });
    return names;
}

class RawMidiPort final : public mmsystem::MidiPort {
public:
    explicit RawMidiPort(RawMidiHandle midi) : midi_(std::move(midi)) {}
    bool Send(std::span<const uint8_t> message) override {
        return snd_rawmidi_write(midi_.get(), message.data(), message.size()) == static_cast<ssize_t>(message.size());
    }

private:
    RawMidiHandle midi_;
};

class AlsaDevices final : public mmsystem::SoundDevices {
public:
    explicit AlsaDevices(std::string pcm_device) : pcm_device_(std::move(pcm_device)) {}

    unsigned WaveOutCount() override {
        const unsigned on_cards = CountCardPlaybackPcms();
        if (on_cards > 0) return on_cards;
        return PcmOpens(pcm_device_) ? 1 : 0;
    }
    bool HasVolumeControl(unsigned) override { return true; }
    unsigned MidiOutCount() override { return static_cast<unsigned>(MidiOutputNames().size()); }

    MidiOpenResult OpenMidiOut(unsigned device) override {
        const auto names = MidiOutputNames();
        if (device >= names.size()) return {nullptr, MidiOpenError::kBadDevice};
        snd_rawmidi_t* raw = nullptr;
        // Non-blocking, so that a device held by another program answers at
        // once instead of waiting for it to be let go.
        const int error = snd_rawmidi_open(nullptr, &raw, names[device].c_str(), SND_RAWMIDI_NONBLOCK);
        if (error == -EBUSY) return {nullptr, MidiOpenError::kAllocated};
        if (error < 0) return {nullptr, MidiOpenError::kFailed};
        RawMidiHandle midi(raw);
        snd_rawmidi_nonblock(midi.get(), 0);
        return {std::make_unique<RawMidiPort>(std::move(midi)), MidiOpenError::kNone};
    }

private:
    std::string pcm_device_;
};

}  // namespace

std::unique_ptr<mmsystem::SoundDevices> MakeDevices(const std::string& pcm_device) {
    return std::make_unique<AlsaDevices>(pcm_device);
}

}  // namespace win16::alsa
