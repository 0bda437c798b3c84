#include "mmsystem/output_level.h"

#include <map>
#include <mutex>

#include "mmsystem/pcm_convert.h"

namespace win16::mmsystem {
namespace {

struct Levels {
    std::mutex mutex;
    std::map<unsigned, uint32_t> by_device;  // devices never set are at full level
};

Levels& TheLevels() {
    static Levels levels;
    return levels;
}

}  // namespace

uint32_t DeviceLevel(unsigned device) {
    std::lock_guard lock(TheLevels().mutex);
    const auto found = TheLevels().by_device.find(device);
    return found == TheLevels().by_device.end() ? kFullVolume : found->second;
}

uint32_t PlaybackLevel() { return DeviceLevel(0); }

void SetDeviceLevel(unsigned device, uint32_t level) {
    std::lock_guard lock(TheLevels().mutex);
    TheLevels().by_device[device] = level;
}

void ResetDeviceLevels() {
    std::lock_guard lock(TheLevels().mutex);
    TheLevels().by_device.clear();
}

}  // namespace win16::mmsystem
