#include "mmsystem/sound_log.h"

#include <cinttypes>

namespace win16::mmsystem {

std::unique_ptr<SoundLog> SoundLog::Open(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "ae");
    if (file == nullptr) return nullptr;
    return std::unique_ptr<SoundLog>(new SoundLog(file));
}

SoundLog::~SoundLog() { std::fclose(file_); }

void SoundLog::Write(const SoundRequestRecord& request) {
    std::fprintf(file_, "%" PRIu64 " %u %s\n", request.ms, request.flags, request.name.c_str());
    std::fflush(file_);
}

}  // namespace win16::mmsystem
