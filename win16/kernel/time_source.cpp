#include "kernel/time_source.h"

#include <cstdio>
#include <ctime>

namespace win16 {
namespace {

uint64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}

int64_t RealWallMs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

TimeSource* g_source = nullptr;

}  // namespace

RealTimeSource::RealTimeSource(int64_t wall_start_ms)
    : mono_start_ns_(MonotonicNs()), wall_offset_ms_(wall_start_ms < 0 ? 0 : wall_start_ms - RealWallMs()) {}

uint64_t RealTimeSource::MonotonicMs() { return (MonotonicNs() - mono_start_ns_) / 1000000; }

int64_t RealTimeSource::WallMs() { return RealWallMs() + wall_offset_ms_; }

void RealTimeSource::Pass(uint64_t ms) {
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>((ms % 1000) * 1000000)};
    while (nanosleep(&ts, &ts) != 0) {
    }
}

TimeSource& Time() {
    if (g_source != nullptr) return *g_source;
    static RealTimeSource real;
    return real;
}

void SetTimeSource(TimeSource* source) { g_source = source; }

int64_t ParseLocalTimeMs(const char* text) {
    if (text == nullptr) return -1;
    tm t{};
    char tail = 0;
    if (std::sscanf(text, "%d-%d-%d %d:%d:%d%c", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
                    &t.tm_sec, &tail) != 6)
        return -1;
    if (t.tm_mon < 1 || t.tm_mon > 12 || t.tm_mday < 1 || t.tm_mday > 31 || t.tm_hour > 23 || t.tm_min > 59 ||
        t.tm_sec > 59 || t.tm_hour < 0 || t.tm_min < 0 || t.tm_sec < 0)
        return -1;
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    t.tm_isdst = -1;
    const time_t seconds = mktime(&t);
    if (seconds == static_cast<time_t>(-1)) return -1;
    return static_cast<int64_t>(seconds) * 1000;
}

}  // namespace win16
