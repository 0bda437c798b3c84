// time() and localtime() on the platform's time source.
#include <cstdlib>
#include <optional>
#include <string>

#include "kernel/time_source.h"
#include "win16/crt.h"

time_t win16_time(time_t* timer) {
    const int64_t ms = win16::Time().WallMs();
    // Whole seconds, rounding down also before 1970.
    const time_t seconds = static_cast<time_t>(ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000));
    if (timer != nullptr) *timer = seconds;
    return seconds;
}

namespace {

// The clock asks for the local time twice a second, and converting it walks
// the zone's rules each time. Within one minute of local time the answer
// moves only by its seconds: zones change their offset at whole minutes of
// their local time, and a leap second ends a minute. So the last conversion
// is kept, and a later time in the same minute adds its seconds to it. A
// different TZ (set before tzset, as localtime_r needs) converts afresh.
struct KeptMinute {
    time_t converted = 0;
    struct tm local {};
    std::optional<std::string> zone;  // TZ then; empty: not set
    bool valid = false;
};

std::optional<std::string> CurrentZone() {
    const char* zone = std::getenv("TZ");
    return zone != nullptr ? std::optional<std::string>(zone) : std::nullopt;
}

// Compares without making a string: this runs at every call.
bool IsCurrentZone(const std::optional<std::string>& zone) {
    const char* now = std::getenv("TZ");
    return now != nullptr ? zone && *zone == now : !zone;
}

}  // namespace

struct tm* win16_localtime(const time_t* timer) {
    thread_local struct tm result;
    thread_local KeptMinute kept;
    if (timer == nullptr) return nullptr;
    const time_t t = *timer;
    if (kept.valid && t >= kept.converted && t - kept.converted <= 59 - kept.local.tm_sec &&
        IsCurrentZone(kept.zone)) {
        result = kept.local;
        result.tm_sec += static_cast<int>(t - kept.converted);
        return &result;
    }
    if (localtime_r(&t, &result) == nullptr) {
        kept.valid = false;
        return nullptr;
    }
    kept.zone = CurrentZone();
    kept.converted = t;
    kept.local = result;
    kept.valid = true;
    return &result;
}
