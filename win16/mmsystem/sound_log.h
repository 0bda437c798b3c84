// NOZOS_SOUND_LOG: one line per sound request, "MS FLAGS NAME", flushed at
// once so that a script watching the file sees each request as it comes.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "mmsystem/recording_sink.h"

namespace win16::mmsystem {

class SoundLog {
public:
    // Null when the file cannot be opened for appending.
    static std::unique_ptr<SoundLog> Open(const std::string& path);
    ~SoundLog();
    SoundLog(const SoundLog&) = delete;
    SoundLog& operator=(const SoundLog&) = delete;

    void Write(const SoundRequestRecord& request);

private:
    explicit SoundLog(std::FILE* file) : file_(file) {}
    std::FILE* file_;
};

}  // namespace win16::mmsystem
