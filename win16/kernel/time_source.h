// Where the platform gets its time from.
//
// Everything that waits or stamps (timers, the message queue, synchronous
// sound, the C run-time's time()) reads this one source, so that a test can
// swap in a virtual clock and a whole day passes in milliseconds.
#pragma once

#include <cstdint>

namespace win16 {

class TimeSource {
public:
    virtual ~TimeSource() = default;
    // Milliseconds since the source started; never goes backwards.
    virtual uint64_t MonotonicMs() = 0;
    // Milliseconds since the Unix epoch, as the local time functions see it.
    virtual int64_t WallMs() = 0;
    // Lets `ms` milliseconds pass: a real source sleeps, a virtual one jumps.
    virtual void Pass(uint64_t ms) = 0;
    virtual bool IsVirtual() const = 0;
};

// The real clock. `wall_start_ms`, when set, is the wall time at start (the
// fake-time setting); the wall clock then runs on at real speed from there.
class RealTimeSource final : public TimeSource {
public:
    explicit RealTimeSource(int64_t wall_start_ms = -1);
    uint64_t MonotonicMs() override;
    int64_t WallMs() override;
    void Pass(uint64_t ms) override;
    bool IsVirtual() const override { return false; }

private:
    uint64_t mono_start_ns_;
    int64_t wall_offset_ms_;  // added to the real wall clock
};

// A clock that moves only when told to.
class VirtualTimeSource final : public TimeSource {
public:
    explicit VirtualTimeSource(int64_t wall_start_ms) : wall_start_ms_(wall_start_ms) {}
    uint64_t MonotonicMs() override { return now_ms_; }
    int64_t WallMs() override { return wall_start_ms_ + static_cast<int64_t>(now_ms_) + wall_jump_ms_; }
    void Pass(uint64_t ms) override { now_ms_ += ms; }
    bool IsVirtual() const override { return true; }
    // Sets the wall clock, as a user changing the system time would; the
    // monotonic clock is not affected.
    void JumpWall(int64_t delta_ms) { wall_jump_ms_ += delta_ms; }

private:
    int64_t wall_start_ms_;
    uint64_t now_ms_ = 0;
    int64_t wall_jump_ms_ = 0;
};

// The source in use; a RealTimeSource until SetTimeSource is called.
TimeSource& Time();
// Installs `source` (not owned); nullptr goes back to the real clock.
void SetTimeSource(TimeSource* source);

// Parses "YYYY-MM-DD HH:MM:SS" as local time; -1 when it is not one.
int64_t ParseLocalTimeMs(const char* text);

}  // namespace win16
