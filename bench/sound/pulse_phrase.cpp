// Plays a phrase of synchronous fragments on the ALSA default device while
// capturing what the device actually played (ALSA PCM "monitor", e.g. a
// sound server sink's monitor), then reports the silence heard between the
// fragments, how late each synchronous call returned after its fragment was
// heard to the end, and how long the first sample took to be heard.
//
// Usage: pulse_phrase [phrases]   (ALSA_CONFIG_PATH defines default and monitor)
#include <algorithm>
#include <cstdio>
#include <thread>

#include "backend/alsa/alsa_backend.h"
#include "bench_sound.h"
#include "monitor_capture.h"
#include "mmsystem/sound_system.h"
#include "win16/mmsystem.h"

namespace sound_bench {
namespace {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

int Run(int phrases) {
    const PcmFormat voice{1, kRate, 8};
    const std::vector<uint32_t> lengths_ms = {1500, 400, 600, 300, 700, 250};
    std::vector<std::vector<std::byte>> fragments;
    for (size_t i = 0; i < lengths_ms.size(); i++) fragments.push_back(SquareWave(voice, lengths_ms[i], 20 + i));

    Capture capture;
    if (!capture.Start()) {
        std::fprintf(stderr, "cannot capture from ALSA PCM \"monitor\"\n");
        return 1;
    }
    PlugAlsa();
    win16::mmsystem::StartSound({});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::vector<Clock::time_point> requested, returned;
    for (int p = 0; p < phrases; p++) {
        for (const auto& fragment : fragments) {
            requested.push_back(Clock::now());
            sndPlaySound(reinterpret_cast<LPCSTR>(fragment.data()), SND_MEMORY);
            returned.push_back(Clock::now());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // phrases apart, device kept open
    }
    win16::mmsystem::StopSound();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Captured heard = capture.Stop();

    if (const char* dump = std::getenv("PULSE_PHRASE_DUMP")) {
        // The capture as raw signed 16-bit mono samples, for a closer look.
        if (std::FILE* out = std::fopen(dump, "wb")) {
            std::fwrite(heard.samples.data(), sizeof(int16_t), heard.samples.size(), out);
            std::fclose(out);
        }
    }
    // Phrases are the loud stretches between silences of a second or more;
    // silence inside one is a gap. Fragment ends are found by counting the
    // fragments' loud samples from the phrase's start, the last one at the
    // phrase's last loud sample.
    const size_t pause = kRate;
    auto loud = [&](size_t i) { return std::abs(heard.samples[i]) >= kSilent; };
    size_t at = 0;
    for (int p = 0; p < phrases; p++) {
        while (at < heard.samples.size() && !loud(at)) at++;
        if (at == heard.samples.size()) {
            std::fprintf(stderr, "phrase %d was not heard\n", p + 1);
            return 1;
        }
        const size_t start = at;
        size_t end = at;  // one past the last loud sample
        for (size_t quiet = 0; at < heard.samples.size() && quiet < pause; at++) {
            quiet = loud(at) ? 0 : quiet + 1;
            if (loud(at)) end = at + 1;
        }
        size_t loud_count = 0;
        for (size_t i = start; i < end; i++) loud_count += loud(i);
        size_t expected = 0;
        for (uint32_t ms : lengths_ms) expected += ms * kRate / 1000;
        const size_t first = p * fragments.size();
        std::printf("phrase %d: first sample heard %.1f ms after the request; silence inside %.1f ms; "
                    "%ld samples missing\n",
                    p + 1, Ms(heard.heard[start] - requested[first]), (end - start - loud_count) * 1000.0 / kRate,
                    static_cast<long>(expected) - static_cast<long>(loud_count));
        size_t pos = start;
        size_t counted = 0;
        for (size_t f = 0; f < fragments.size(); f++) {
            size_t last = end - 1;
            if (f + 1 < fragments.size()) {
                const size_t need = counted + lengths_ms[f] * kRate / 1000;
                while (pos < end && counted < need) counted += loud(pos++);
                last = pos - 1;
            }
            std::printf("  fragment %zu (%u ms): the call returned %+.1f ms after its last sample was heard\n", f + 1,
                        lengths_ms[f], Ms(returned[first + f] - heard.heard[last]));
        }
    }
    std::printf("playback underruns: %llu, capture overruns: %u\n",
                static_cast<unsigned long long>(win16::alsa::UnderrunCount()), capture.overruns());
    return 0;
}

}  // namespace
}  // namespace sound_bench

int main(int argc, char** argv) { return sound_bench::Run(argc > 1 ? std::atoi(argv[1]) : 3); }
