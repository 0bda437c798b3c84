// A playback stream on an ALSA PCM.
//
// The stream is asked for a small buffer (about 80 ms in 10 ms periods) so
// that a synchronous sound learns of its end soon after it is heard even
// through a sound server whose own default latency is large, yet with room
// enough that a thread held up for a few tens of milliseconds on a busy
// machine does not let it run dry. Between sounds it is kept running with
// silence, so that the next sound of a phrase is appended to a live stream
// instead of restarting one.
//
// 8-bit sound is played to the device as 16-bit, widened exactly as it is
// written: a sound server may fill a stream it was given nothing for with
// zero bytes, which in unsigned 8-bit are full scale negative, a click and
// an offset in every pause while the device is kept open.
#include <alsa/asoundlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "backend/alsa/alsa_backend.h"
#include "backend/alsa/probed_pcm.h"

namespace win16::alsa {
namespace {

using mmsystem::PcmFormat;
using std::chrono::milliseconds;

constexpr unsigned kBufferUs = 80000;
constexpr unsigned kPeriodUs = 10000;
// WaitNearlyPlayed returns with this much still queued: enough for the
// program to hand over the next sound before the stream runs dry, also when
// it is not scheduled at once.
constexpr unsigned kEndMarginMs = 25;
// Below this much queued an idle stream is topped up with silence...
constexpr unsigned kLowWaterMs = 15;
// ...in pieces of this length.
constexpr unsigned kSilenceMs = 10;
// A stream kept running on silence this long with no sound is stopped: the
// next fragment of a phrase would have come by now, and a sound server
// that ran dry meanwhile would drop the start of whatever came next.
constexpr unsigned kLingerMs = 100;
// A stream that stops moving (a stalled server) is not waited for longer.
constexpr unsigned kStallMs = 500;

std::atomic<uint64_t> g_underruns{0};

template <typename T, int (*Malloc)(T**), void (*Free)(T*)>
struct AlsaStruct {
    AlsaStruct() { Malloc(&ptr); }
    ~AlsaStruct() { Free(ptr); }
    AlsaStruct(const AlsaStruct&) = delete;
    AlsaStruct& operator=(const AlsaStruct&) = delete;
    T* ptr = nullptr;
};
using HwParams = AlsaStruct<snd_pcm_hw_params_t, snd_pcm_hw_params_malloc, snd_pcm_hw_params_free>;
using SwParams = AlsaStruct<snd_pcm_sw_params_t, snd_pcm_sw_params_malloc, snd_pcm_sw_params_free>;

class AlsaPcmSink final : public mmsystem::WaveSink {
public:
    explicit AlsaPcmSink(std::string device) : device_(std::move(device)) {}

    bool Begin(const PcmFormat& format) override;
    bool Write(std::span<const std::byte> frames) override;
    void End() override { StartIfPrepared(); }
    void WaitNearlyPlayed() override;
    void Discard() override;
    milliseconds KeepAlive() override;
    void Close() override;
    bool PlaysInRealTime() const override { return true; }

private:
    bool Open(const PcmFormat& format);
    bool Configure(snd_pcm_t* pcm, const PcmFormat& format);
    bool WriteToDevice(const void* data, snd_pcm_uframes_t frames);
    bool WriteWidened(std::span<const std::byte> frames);
    // The frames still to be heard; negative after an error was recovered.
    snd_pcm_sframes_t Queued();
    bool Recover(int error);
    void StartIfPrepared();
    snd_pcm_uframes_t Frames(unsigned ms) const { return static_cast<snd_pcm_uframes_t>(rate_) * ms / 1000; }
    unsigned Ms(snd_pcm_sframes_t frames) const { return static_cast<unsigned>(frames * 1000 / rate_); }

    std::string device_;
    PcmHandle pcm_;
    PcmFormat format_;
    unsigned rate_ = 1;  // the rate the device runs at
    bool widened_ = false;  // 8-bit sound played as 16-bit
    std::vector<std::byte> silence_;
    unsigned silence_since_sound_ms_ = 0;
};

bool AlsaPcmSink::Configure(snd_pcm_t* pcm, const PcmFormat& format) {
    HwParams hw;
    snd_pcm_hw_params_any(pcm, hw.ptr);
    unsigned rate = format.rate;
    unsigned buffer_us = kBufferUs;
    unsigned period_us = kPeriodUs;
    if (snd_pcm_hw_params_set_access(pcm, hw.ptr, SND_PCM_ACCESS_RW_INTERLEAVED) < 0) return false;
    // A device that takes no 16-bit samples is given 8-bit ones as they are.
    widened_ = format.bits == 8 && snd_pcm_hw_params_test_format(pcm, hw.ptr, SND_PCM_FORMAT_S16) == 0;
    const snd_pcm_format_t device_format = widened_          ? SND_PCM_FORMAT_S16
                                           : format.bits == 8 ? SND_PCM_FORMAT_U8
                                                              : SND_PCM_FORMAT_S16_LE;
    if (snd_pcm_hw_params_set_format(pcm, hw.ptr, device_format) < 0 ||
        snd_pcm_hw_params_set_channels(pcm, hw.ptr, format.channels) < 0)
        return false;
    // Any rate is played: ALSA converts what the device lacks.
    snd_pcm_hw_params_set_rate_resample(pcm, hw.ptr, 1);
    if (snd_pcm_hw_params_set_rate_near(pcm, hw.ptr, &rate, nullptr) < 0) return false;
    // Sizes are wishes; a device that cannot meet them still plays.
    snd_pcm_hw_params_set_buffer_time_near(pcm, hw.ptr, &buffer_us, nullptr);
    snd_pcm_hw_params_set_period_time_near(pcm, hw.ptr, &period_us, nullptr);
    if (snd_pcm_hw_params(pcm, hw.ptr) < 0) return false;
    snd_pcm_uframes_t buffer = 0;
    snd_pcm_uframes_t period = 0;
    snd_pcm_hw_params_get_buffer_size(hw.ptr, &buffer);
    snd_pcm_hw_params_get_period_size(hw.ptr, &period, nullptr);
    snd_pcm_hw_params_get_rate(hw.ptr, &rate, nullptr);
    rate_ = rate == 0 ? format.rate : rate;

    SwParams sw;
    snd_pcm_sw_params_current(pcm, sw.ptr);
    // Start only with the buffer full: a sound server that is handed one
    // period at the start of a stream runs dry at once, and after an
    // underrun the stream starts again with as much queued as it had.
    snd_pcm_sw_params_set_start_threshold(pcm, sw.ptr, buffer);
    snd_pcm_sw_params_set_avail_min(pcm, sw.ptr, period);
    // The hardware parameters prepared the stream already, and a sound
    // server's plugin made its stream then, with the default threshold. It
    // is not prepared again to carry this one over to the server: that
    // makes the server's stream anew before the first sample (on PipeWire
    // about 5 ms, its session manager linking it again), while the stream
    // starts here, full, all the same. A run dry that the device reports
    // is recovered by preparing it, and the server's new stream then waits
    // for the whole buffer; one that a plugin hides is refilled at once by
    // the writes that were held up.
    return snd_pcm_sw_params(pcm, sw.ptr) >= 0;
}

bool AlsaPcmSink::Open(const PcmFormat& format) {
    // Opened non-blocking so that a card held by another program answers at
    // once instead of when it is let go; writes then block as usual.
    PcmHandle pcm = TakeOrOpenPlayback(device_);
    if (!pcm) return false;
    snd_pcm_nonblock(pcm.get(), 0);
    if (!Configure(pcm.get(), format)) return false;
    pcm_ = std::move(pcm);
    format_ = format;
    silence_.assign(format.MsToBytes(kSilenceMs), std::byte{format.bits == 8 ? uint8_t{0x80} : uint8_t{0}});
    return true;
}

bool AlsaPcmSink::Begin(const PcmFormat& format) {
    silence_since_sound_ms_ = 0;
    if (pcm_ && format == format_) return true;
    if (pcm_) Close();
    return Open(format);
}

bool AlsaPcmSink::Recover(int error) {
    if (error == -EPIPE) g_underruns++;
    return snd_pcm_recover(pcm_.get(), error, 1) >= 0;
}

bool AlsaPcmSink::Write(std::span<const std::byte> frames) {
    if (!pcm_) return false;
    if (widened_) return WriteWidened(frames);
    return WriteToDevice(frames.data(), frames.size() / format_.FrameBytes());
}

bool AlsaPcmSink::WriteWidened(std::span<const std::byte> frames) {
    // In pieces of whole frames, stereo or mono.
    std::array<int16_t, 1024> wide;
    const size_t channels = format_.channels;
    const size_t piece = wide.size() / channels * channels;
    const size_t samples = frames.size() / channels * channels;
    for (size_t offset = 0; offset < samples; offset += piece) {
        const size_t count = std::min(piece, samples - offset);
        for (size_t i = 0; i < count; i++)
            wide[i] = static_cast<int16_t>((std::to_integer<int>(frames[offset + i]) - 128) * 256);
        if (!WriteToDevice(wide.data(), count / channels)) return false;
    }
    return true;
}

bool AlsaPcmSink::WriteToDevice(const void* data, snd_pcm_uframes_t frames) {
    const size_t frame_bytes = static_cast<size_t>(snd_pcm_frames_to_bytes(pcm_.get(), 1));
    auto next = static_cast<const std::byte*>(data);
    while (frames > 0) {
        const snd_pcm_sframes_t written = snd_pcm_writei(pcm_.get(), next, frames);
        if (written == -EAGAIN || written == -EINTR) continue;
        if (written < 0) {
            if (!Recover(static_cast<int>(written))) return false;
            continue;
        }
        next += static_cast<size_t>(written) * frame_bytes;
        frames -= static_cast<snd_pcm_uframes_t>(written);
    }
    return true;
}

void AlsaPcmSink::StartIfPrepared() {
    if (pcm_ && snd_pcm_state(pcm_.get()) == SND_PCM_STATE_PREPARED) snd_pcm_start(pcm_.get());
}

snd_pcm_sframes_t AlsaPcmSink::Queued() {
    snd_pcm_sframes_t delay = 0;
    const int error = snd_pcm_delay(pcm_.get(), &delay);
    if (error < 0) {
        Recover(error);
        return -1;
    }
    return delay;
}

void AlsaPcmSink::WaitNearlyPlayed() {
    if (!pcm_) return;
    StartIfPrepared();
    unsigned stalled_ms = 0;
    snd_pcm_sframes_t before = -1;
    for (;;) {
        const snd_pcm_sframes_t queued = Queued();
        if (queued <= static_cast<snd_pcm_sframes_t>(Frames(kEndMarginMs))) return;
        if (snd_pcm_state(pcm_.get()) != SND_PCM_STATE_RUNNING) return;
        stalled_ms = queued == before ? stalled_ms : 0;
        if (stalled_ms > kStallMs) return;
        before = queued;
        const unsigned queued_ms = Ms(queued);
        const unsigned wait_ms = queued_ms > kEndMarginMs + 1 ? queued_ms - kEndMarginMs : 1;
        std::this_thread::sleep_for(milliseconds(wait_ms));
        stalled_ms += wait_ms;
    }
}

void AlsaPcmSink::Discard() {
    if (!pcm_) return;
    snd_pcm_drop(pcm_.get());
    snd_pcm_prepare(pcm_.get());
}

milliseconds AlsaPcmSink::KeepAlive() {
    constexpr milliseconds kNothingToKeep(500);
    if (!pcm_) return kNothingToKeep;
    const snd_pcm_state_t state = snd_pcm_state(pcm_.get());
    if (state == SND_PCM_STATE_XRUN) {
        // Ran dry before the silence came: the thread was held up.
        g_underruns++;
        snd_pcm_prepare(pcm_.get());
        return kNothingToKeep;
    }
    if (state != SND_PCM_STATE_RUNNING) return kNothingToKeep;
    snd_pcm_sframes_t queued = Queued();
    // Nothing queued: the stream has run dry already, or it is a device that
    // takes everything at once; silence would only pile up.
    if (queued <= 0) return kNothingToKeep;
    if (queued < static_cast<snd_pcm_sframes_t>(Frames(kLowWaterMs))) {
        if (silence_since_sound_ms_ >= kLingerMs) {
            Discard();  // only silence is left to drop
            return kNothingToKeep;
        }
        if (!Write(silence_)) return kNothingToKeep;
        silence_since_sound_ms_ += kSilenceMs;
        queued += static_cast<snd_pcm_sframes_t>(silence_.size() / format_.FrameBytes());
    }
    return milliseconds(std::max(1u, Ms(queued) - std::min(Ms(queued), kLowWaterMs)));
}

void AlsaPcmSink::Close() {
    if (!pcm_) return;
    // Whatever is still queued is the end of a sound: let it be heard.
    StartIfPrepared();
    snd_pcm_drain(pcm_.get());
    pcm_.reset();
}

}  // namespace

std::unique_ptr<mmsystem::WaveSink> MakePcmSink(const std::string& device) {
    return std::make_unique<AlsaPcmSink>(device);
}

uint64_t UnderrunCount() { return g_underruns.load(); }

}  // namespace win16::alsa
