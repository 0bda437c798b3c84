// time() and localtime() on the platform's time source.
#include <ctime>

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
// zone set afresh (TZ, then tzset, as localtime_r needs) converts afresh.
//
// tzset's results tell a new zone, not TZ itself: scanning the environment
// at every call was a tenth of what an idle clock costs. A zone with the
// same names and offsets as the one before keeps the minute it was in.
struct ZoneState {
    const char* standard_name = nullptr;
    const char* summer_name = nullptr;
    long standard_offset = 0;
    int has_summer = 0;

    static ZoneState Current() { return ZoneState{tzname[0], tzname[1], timezone, daylight}; }
    bool operator==(const ZoneState&) const = default;
};

struct KeptMinute {
    time_t converted = 0;
    struct tm local {};
    ZoneState zone;
    bool valid = false;
};

}  // namespace

struct tm* win16_localtime(const time_t* timer) {
    thread_local struct tm result;
    thread_local KeptMinute kept;
    if (timer == nullptr) return nullptr;
    const time_t t = *timer;
    if (kept.valid && t >= kept.converted && t - kept.converted <= 59 - kept.local.tm_sec &&
        kept.zone == ZoneState::Current()) {
        result = kept.local;
        result.tm_sec += static_cast<int>(t - kept.converted);
        return &result;
    }
    if (localtime_r(&t, &result) == nullptr) {
        kept.valid = false;
        return nullptr;
    }
    kept.zone = ZoneState::Current();
    kept.converted = t;
    kept.local = result;
    kept.valid = true;
    return &result;
}
