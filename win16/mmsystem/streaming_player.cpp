#include "mmsystem/streaming_player.h"

#include <algorithm>

#include "mmsystem/output_level.h"
#include "mmsystem/pcm_convert.h"

namespace win16::mmsystem {

namespace {

// Idle() waits in steps of at least a millisecond, and a stop is noticed
// between chunks of at least one.
StreamingTiming Sane(StreamingTiming timing) {
    timing.idle_close = std::max(timing.idle_close, std::chrono::milliseconds(1));
    timing.chunk = std::max(timing.chunk, std::chrono::milliseconds(1));
    return timing;
}

}  // namespace

StreamingPlayer::StreamingPlayer(std::unique_ptr<WaveSink> sink, StreamingTiming timing)
    : sink_(std::move(sink)), timing_(Sane(timing)), thread_([this] { Run(); }) {}

StreamingPlayer::~StreamingPlayer() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        ++requested_;
        pending_.reset();
    }
    wake_.notify_all();
    thread_.join();
}

void StreamingPlayer::Play(const PlayRequest& request) {
    std::unique_lock lock(mutex_);
    const uint64_t generation = ++requested_;
    pending_ = Job{request, generation};
    wake_.notify_all();
    if (request.sync()) {
        done_.wait(lock, [&] { return finished_ >= generation || Superseded(generation); });
    } else if (!sink_->PlaysInRealTime()) {
        // A sink that takes everything at once gets the whole sound before
        // the next request can cut it, as if it had been heard in no time.
        done_.wait(lock, [&] { return written_ >= generation || Superseded(generation); });
    }
}

void StreamingPlayer::Stop() {
    std::unique_lock lock(mutex_);
    const uint64_t generation = ++requested_;
    pending_.reset();
    wake_.notify_all();
    done_.wait(lock, [&] { return !playing_ || Superseded(generation); });
}

bool StreamingPlayer::IsPlaying() {
    std::lock_guard lock(mutex_);
    return pending_.has_value() || playing_;
}

void StreamingPlayer::Run() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (pending_) {
            const Job job = std::move(*pending_);
            pending_.reset();
            playing_ = true;
            idle_ = std::chrono::milliseconds(0);
            lock.unlock();
            const Outcome outcome = PlayJob(job);
            lock.lock();
            written_ = job.generation;
            done_.notify_all();
            // A repeating sound that the sink took at once is held, silent,
            // until the next request, so that it still counts as playing.
            if (outcome == Outcome::kHeld) wake_.wait(lock, [&] { return quit_ || Superseded(job.generation); });
            playing_ = false;
            finished_ = job.generation;
            done_.notify_all();
        } else if (device_open_) {
            Idle(lock);
        } else {
            wake_.wait(lock, [&] { return quit_ || pending_.has_value(); });
        }
    }
    lock.unlock();
    if (device_open_) CloseDevice();
}

// Keeps the open device running for the next sound; after idle_close with
// nothing to play it is let go. The idle time is the sum of the waits, so
// no clock is read here.
void StreamingPlayer::Idle(std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    const std::chrono::milliseconds wanted = sink_->KeepAlive();
    lock.lock();
    const auto step = std::clamp(wanted, std::chrono::milliseconds(1), timing_.idle_close - idle_);
    if (wake_.wait_for(lock, step, [&] { return quit_ || pending_.has_value(); })) return;
    idle_ += step;
    if (idle_ < timing_.idle_close) return;
    idle_ = std::chrono::milliseconds(0);
    lock.unlock();
    CloseDevice();
    lock.lock();
}

void StreamingPlayer::CloseDevice() {
    sink_->Close();
    device_open_ = false;
}

StreamingPlayer::Outcome StreamingPlayer::PlayJob(const Job& job) {
    if (!sink_->Begin(job.request.sound->format)) {
        CloseDevice();
        return Outcome::kEnded;
    }
    device_open_ = true;
    Outcome outcome = WritePass(job);
    while (outcome == Outcome::kPlayed && job.request.loop()) {
        if (!sink_->PlaysInRealTime()) return Outcome::kHeld;
        outcome = WritePass(job);
    }
    if (outcome == Outcome::kPlayed && job.request.sync()) sink_->WaitNearlyPlayed();
    return outcome;
}

StreamingPlayer::Outcome StreamingPlayer::WritePass(const Job& job) {
    const Sound& sound = *job.request.sound;
    const size_t chunk = sound.format.MsToBytes(static_cast<uint32_t>(timing_.chunk.count()));
    for (size_t offset = 0; offset < sound.samples.size(); offset += chunk) {
        if (Superseded(job.generation) || sound.SourceChanged()) {
            sink_->Discard();
            return Outcome::kEnded;
        }
        const auto piece = sound.samples.subspan(offset, std::min(chunk, sound.samples.size() - offset));
        const uint32_t level = PlaybackLevel();
        bool written;
        if (level == kFullVolume) {
            written = sink_->Write(piece);
        } else {
            scaled_.clear();
            ScaleByVolume(sound.format, piece, level, scaled_);
            written = sink_->Write(scaled_);
        }
        if (!written) {
            CloseDevice();
            return Outcome::kEnded;
        }
    }
    sink_->End();
    return Outcome::kPlayed;
}

}  // namespace win16::mmsystem
