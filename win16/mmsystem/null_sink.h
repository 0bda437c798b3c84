// The silent device: everything is discarded at once.
#pragma once

#include "mmsystem/wave_sink.h"

namespace win16::mmsystem {

class NullSink final : public WaveSink {
public:
    bool Begin(const PcmFormat&) override { return true; }
    bool Write(std::span<const std::byte>) override { return true; }
    void End() override {}
    void WaitNearlyPlayed() override {}
    void Discard() override {}
    std::chrono::milliseconds KeepAlive() override { return std::chrono::seconds(1); }
    void Close() override {}
    bool PlaysInRealTime() const override { return false; }
};

}  // namespace win16::mmsystem
