// time() and localtime() on the platform's time source.
#include "kernel/time_source.h"
#include "win16/crt.h"

time_t win16_time(time_t* timer) {
    const int64_t ms = win16::Time().WallMs();
    // Whole seconds, rounding down also before 1970.
    const time_t seconds = static_cast<time_t>(ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000));
    if (timer != nullptr) *timer = seconds;
    return seconds;
}

struct tm* win16_localtime(const time_t* timer) {
    thread_local struct tm result;
    if (timer == nullptr) return nullptr;
    return localtime_r(timer, &result);
}
