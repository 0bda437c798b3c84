// Plays sounds on a thread of its own into a WaveSink.
//
// The device stays open between sounds and closes after some idle seconds,
// so consecutive synchronous sounds (the fragments of a spoken phrase)
// follow each other on one running stream. A new request ends the sound
// playing within one chunk of samples.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "mmsystem/sound_player.h"
#include "mmsystem/wave_sink.h"

namespace win16::mmsystem {

struct StreamingTiming {
    std::chrono::milliseconds chunk{10};        // the most a stop waits for
    std::chrono::milliseconds idle_close{3000};  // how long an idle device stays open
};

class StreamingPlayer final : public SoundPlayer {
public:
    explicit StreamingPlayer(std::unique_ptr<WaveSink> sink, StreamingTiming timing = {});
    ~StreamingPlayer() override;
    StreamingPlayer(const StreamingPlayer&) = delete;
    StreamingPlayer& operator=(const StreamingPlayer&) = delete;

    void Play(const PlayRequest& request) override;
    void Stop() override;
    bool IsPlaying() override;

private:
    struct Job {
        PlayRequest request;
        uint64_t generation;
    };
    enum class Outcome { kPlayed, kHeld, kEnded };

    void Run();
    void Idle(std::unique_lock<std::mutex>& lock);
    // Runs without the lock: only the playback thread touches the sink.
    Outcome PlayJob(const Job& job);
    Outcome WritePass(const Job& job);
    bool Superseded(uint64_t generation) const { return requested_.load() != generation; }
    void CloseDevice();

    std::unique_ptr<WaveSink> sink_;
    StreamingTiming timing_;
    std::vector<std::byte> scaled_;

    std::mutex mutex_;
    std::condition_variable wake_;  // to the playback thread
    std::condition_variable done_;  // to callers waiting for a sound to end
    std::optional<Job> pending_;
    std::atomic<uint64_t> requested_{0};  // generation of the latest request
    uint64_t written_ = 0;                // generation of the last job whose samples were all written
    uint64_t finished_ = 0;               // generation of the last job that ended
    bool playing_ = false;
    bool quit_ = false;
    bool device_open_ = false;  // playback thread only
    std::chrono::milliseconds idle_{0};
    std::thread thread_;
};

}  // namespace win16::mmsystem
