// How fast a request reaches the device, and how a phrase of fragments
// flows through ALSA. Run with ALSA_CONFIG_PATH set to measure another
// device (pulse_bench.sh does, for a sound server).
#include <benchmark/benchmark.h>

#include <thread>

#include "backend/alsa/alsa_backend.h"
#include "bench_sound.h"
#include "mmsystem/sound_system.h"
#include "win16/mmsystem.h"

namespace sound_bench {
namespace {

using win16::mmsystem::SoundConfig;

const PcmFormat kVoice{1, 22050, 8};

SoundConfig TimedAlsa(std::shared_ptr<TimingSink::Shared> shared) {
    SoundConfig config;
    config.output = SoundConfig::Output::kCustom;
    config.make_sink = [shared] { return std::make_unique<TimingSink>(win16::alsa::MakePcmSink("default"), shared); };
    config.timing.idle_close = std::chrono::hours(1);
    return config;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// From the sndPlaySound call to the first samples handed to ALSA (its null
// device unless another is chosen; not a sound server's sink: first_sample,
// run by pulse_bench.sh, times that), with the stream already open (a sound
// followed another) or closed (the first sound after some idle seconds,
// which opens the device).
void BM_RequestToSamplesHandedToAlsa(benchmark::State& state) {
    const bool device_open = state.range(0) == 1;
    state.SetLabel(UseNullAlsaDeviceUnlessChosen() + (device_open ? ", device open" : ", device closed"));
    const auto shared = std::make_shared<TimingSink::Shared>();
    const auto wave = SquareWave(kVoice, 200);
    const auto image = reinterpret_cast<LPCSTR>(wave.data());
    win16::mmsystem::StartSound(TimedAlsa(shared));
    for (auto _ : state) {
        if (!device_open) {
            state.PauseTiming();
            win16::mmsystem::StartSound(TimedAlsa(shared));
            state.ResumeTiming();
        } else {
            sndPlaySound(image, SND_MEMORY | SND_ASYNC);  // opens the device before the timed request
            shared->Wait();
        }
        shared->Arm();
        const auto start = Clock::now();
        sndPlaySound(image, SND_MEMORY | SND_ASYNC);
        state.SetIterationTime(std::chrono::duration<double>(shared->Wait() - start).count());
        sndPlaySound(nullptr, 0);
    }
    win16::mmsystem::StopSound();
}
BENCHMARK(BM_RequestToSamplesHandedToAlsa)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A spoken time: a 1.5 s signal and five fragments of 0.2 .. 1.0 s, 8-bit
// 22050 Hz, each played synchronously right after the other. Reports the
// total time against the summed lengths and the stream's underruns. Only a
// device that plays at its own pace can show a gap: the null device takes
// a whole phrase at once, so the benchmark runs only on a chosen device
// (pulse_bench.sh chooses a sound server).
void BM_PhraseBackToBack(benchmark::State& state) {
    if (!ChosenAlsaDevice().paced) {
        state.SkipWithError("needs a paced device: set ALSA_CONFIG_PATH (pulse_bench.sh does)");
        return;
    }
    state.SetLabel(UseNullAlsaDeviceUnlessChosen());
    const std::vector<uint32_t> lengths_ms = {1500, 400, 600, 300, 700, 250};
    std::vector<std::vector<std::byte>> fragments;
    uint32_t summed_ms = 0;
    for (size_t i = 0; i < lengths_ms.size(); i++) {
        fragments.push_back(SquareWave(kVoice, lengths_ms[i], 20 + static_cast<unsigned>(i)));
        summed_ms += lengths_ms[i];
    }
    SoundConfig config;
    config.output = SoundConfig::Output::kAlsa;
    PlugAlsa();
    win16::mmsystem::StartSound(config);
    // Opening the stream (a sound server may take a second the first time)
    // is the first-sample benchmark's business, not the phrase's.
    sndPlaySound(reinterpret_cast<LPCSTR>(fragments.back().data()), SND_MEMORY);
    const uint64_t underruns_before = win16::alsa::UnderrunCount();
    double total_ms = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const auto& fragment : fragments) sndPlaySound(reinterpret_cast<LPCSTR>(fragment.data()), SND_MEMORY);
        const double ms = Ms(Clock::now() - start);
        total_ms += ms;
        state.SetIterationTime(ms / 1000);
    }
    win16::mmsystem::StopSound();
    const auto phrases = static_cast<double>(state.iterations());
    if (total_ms / phrases < summed_ms * 0.9) {
        state.SkipWithError("the phrase went faster than it plays: the device was not paced");
        return;
    }
    state.counters["summed_ms"] = summed_ms;
    state.counters["total_ms"] = total_ms / phrases;
    state.counters["excess_ms"] = total_ms / phrases - summed_ms;
    state.counters["underruns"] = static_cast<double>(win16::alsa::UnderrunCount() - underruns_before);
}
BENCHMARK(BM_PhraseBackToBack)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace sound_bench

BENCHMARK_MAIN();
