// What a sound server's sink played, captured from its monitor (ALSA PCM
// "monitor") on a thread of its own, each sample with the time it was at
// the device.
#pragma once

#include <alsa/asoundlib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace sound_bench {

using Clock = std::chrono::steady_clock;

constexpr unsigned kRate = 22050;
constexpr int kSilent = 512;  // below this a 16-bit sample counts as silence

struct Captured {
    std::vector<int16_t> samples;
    std::vector<Clock::time_point> heard;  // when each sample was at the device
};

class Capture {
public:
    bool Start() {
        if (snd_pcm_open(&pcm_, "monitor", SND_PCM_STREAM_CAPTURE, 0) < 0) return false;
        if (snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1, 200000) < 0)
            return false;
        thread_ = std::thread([this] { Run(); });
        return true;
    }
    // Captured samples lost because this thread fell behind.
    unsigned overruns() const { return overruns_; }
    Captured Stop() {
        stop_ = true;
        thread_.join();
        snd_pcm_close(pcm_);
        return std::move(captured_);
    }

private:
    void Run() {
        int16_t block[110];
        while (!stop_) {
            const snd_pcm_sframes_t n = snd_pcm_readi(pcm_, block, 110);
            const auto now = Clock::now();
            if (n < 0) {
                overruns_++;
                snd_pcm_recover(pcm_, static_cast<int>(n), 1);
                continue;
            }
            snd_pcm_sframes_t delay = 0;
            snd_pcm_delay(pcm_, &delay);
            // The last frame read was at the device `delay` frames ago.
            for (snd_pcm_sframes_t i = 0; i < n; i++) {
                const auto age = std::chrono::microseconds((delay + n - 1 - i) * 1000000 / kRate);
                captured_.samples.push_back(block[i]);
                captured_.heard.push_back(now - age);
            }
        }
    }
    snd_pcm_t* pcm_ = nullptr;
    std::atomic<bool> stop_{false};
    std::atomic<unsigned> overruns_{0};
    std::thread thread_;
    Captured captured_;
};

}  // namespace sound_bench
