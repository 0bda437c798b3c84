// The program's own output level per wave device, as waveOutSetVolume sets
// it, read by the backends when they scale what they play.
#pragma once

#include <cstdint>

namespace win16::mmsystem {

// The level of device 0, on which sndPlaySound plays: low word left, high
// word right. Safe to call from the playback thread.
uint32_t PlaybackLevel();
uint32_t DeviceLevel(unsigned device);
void SetDeviceLevel(unsigned device, uint32_t level);
// Every device back to full, as at the start of a run.
void ResetDeviceLevels();

}  // namespace win16::mmsystem
