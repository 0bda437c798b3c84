// Plays into one WAV file: everything goes in as fast as it comes, in the
// format of the first sound, later sounds converted to it. The RIFF sizes
// are brought up to date after every write, so the file is a complete WAV
// file whenever the process ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mmsystem/pcm_convert.h"
#include "mmsystem/wave_sink.h"

namespace win16::mmsystem {

class FileSink final : public WaveSink {
public:
    explicit FileSink(std::string path) : path_(std::move(path)) {}
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    bool Begin(const PcmFormat& format) override;
    bool Write(std::span<const std::byte> frames) override;
    void End() override;
    void WaitNearlyPlayed() override {}
    void Discard() override {}
    std::chrono::milliseconds KeepAlive() override { return std::chrono::seconds(1); }
    void Close() override {}
    bool PlaysInRealTime() const override { return false; }

private:
    bool Create(const PcmFormat& format);
    bool Append(std::span<const std::byte> bytes);
    bool UpdateSizes();

    std::string path_;
    int fd_ = -1;
    PcmFormat file_format_;
    uint32_t data_bytes_ = 0;
    std::optional<PcmConverter> converter_;  // set while a sound of another format plays
    std::vector<std::byte> converted_;
};

}  // namespace win16::mmsystem
