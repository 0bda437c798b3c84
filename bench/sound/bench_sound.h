// What the sound benchmarks share: test sounds, an ALSA configuration of
// their own, and a sink that notes when samples reach it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "backend/alsa/alsa_backend.h"
#include "mmsystem/pcm_format.h"
#include "mmsystem/sound_system.h"
#include "mmsystem/wave_sink.h"

namespace sound_bench {

using Clock = std::chrono::steady_clock;
using win16::mmsystem::PcmFormat;

// A RIFF WAVE image of a square wave (never silent, so that a recording of
// it shows every gap), `ms` long.
inline std::vector<std::byte> SquareWave(const PcmFormat& f, uint32_t ms, unsigned half_period = 25) {
    const size_t frames = static_cast<size_t>(f.rate) * ms / 1000;
    std::vector<std::byte> data;
    for (size_t i = 0; i < frames; i++) {
        const bool high = (i / half_period) % 2 == 0;
        for (unsigned c = 0; c < f.channels; c++) {
            if (f.bits == 8) {
                data.push_back(static_cast<std::byte>(high ? 188 : 68));
            } else {
                const uint16_t v = high ? 15360 : static_cast<uint16_t>(-15360);
                data.push_back(static_cast<std::byte>(v & 0xFF));
                data.push_back(static_cast<std::byte>(v >> 8));
            }
        }
    }
    std::vector<std::byte> out;
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; i++) out.push_back(static_cast<std::byte>((v >> (8 * i)) & 0xFF));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; i++) out.push_back(static_cast<std::byte>(t[i]));
    };
    const auto frame = static_cast<uint32_t>(f.FrameBytes());
    tag("RIFF"), put(36 + static_cast<uint32_t>(data.size()), 4), tag("WAVE");
    tag("fmt "), put(16, 4), put(1, 2), put(f.channels, 2), put(f.rate, 4), put(f.rate * frame, 4), put(frame, 2),
        put(f.bits, 2);
    tag("data"), put(static_cast<uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Points ALSA at a configuration whose default device is its file plugin
// over the null device, unless the caller chose a configuration already.
// Returns a description of the device.
// The ALSA device the benchmarks play to: the one ALSA_CONFIG_PATH chooses
// (a card or a sound server, which take samples at the pace they play
// them), else the null device, which takes them at once.
struct AlsaChoice {
    bool paced = false;
    std::string description;
};

inline const AlsaChoice& ChosenAlsaDevice() {
    static const AlsaChoice choice = [] {
        if (const char* chosen = std::getenv("ALSA_CONFIG_PATH")) return AlsaChoice{true, std::string("ALSA_CONFIG_PATH=") + chosen};
        const auto dir = std::filesystem::temp_directory_path() / "nozos-sound-bench";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "asound.conf") << "pcm.!default { type file; slave.pcm { type null }; "
                                              "file \"/dev/null\"; format \"raw\" }\n";
        setenv("ALSA_CONFIG_PATH", (dir / "asound.conf").c_str(), 1);
        return AlsaChoice{false, "ALSA file plugin over the null device (takes samples at once)"};
    }();
    return choice;
}

inline std::string UseNullAlsaDeviceUnlessChosen() { return ChosenAlsaDevice().description; }

// What the program's start does for sndPlaySound: ALSA as the host's sound.
// Without it the default output is the null device.
inline void PlugAlsa() { win16::mmsystem::SetHostSound({win16::alsa::MakeDevices, win16::alsa::MakePcmSink}); }

// Passes everything to another sink and notes when the first write after
// Arm() arrives.
class TimingSink final : public win16::mmsystem::WaveSink {
public:
    struct Shared {
        std::mutex mutex;
        std::condition_variable written;
        std::optional<Clock::time_point> first_write;
        void Arm() {
            std::lock_guard lock(mutex);
            first_write.reset();
        }
        Clock::time_point Wait() {
            std::unique_lock lock(mutex);
            written.wait(lock, [&] { return first_write.has_value(); });
            return *first_write;
        }
    };
    TimingSink(std::unique_ptr<WaveSink> inner, std::shared_ptr<Shared> shared)
        : inner_(std::move(inner)), shared_(std::move(shared)) {}

    bool Begin(const PcmFormat& f) override { return inner_->Begin(f); }
    bool Write(std::span<const std::byte> frames) override {
        {
            std::lock_guard lock(shared_->mutex);
            if (!shared_->first_write) {
                shared_->first_write = Clock::now();
                shared_->written.notify_all();
            }
        }
        return inner_->Write(frames);
    }
    void End() override { inner_->End(); }
    void WaitNearlyPlayed() override { inner_->WaitNearlyPlayed(); }
    void Discard() override { inner_->Discard(); }
    std::chrono::milliseconds KeepAlive() override { return inner_->KeepAlive(); }
    void Close() override { inner_->Close(); }
    bool PlaysInRealTime() const override { return inner_->PlaysInRealTime(); }

private:
    std::unique_ptr<WaveSink> inner_;
    std::shared_ptr<Shared> shared_;
};

}  // namespace sound_bench
