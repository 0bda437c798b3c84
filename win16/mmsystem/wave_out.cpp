// waveOut*: the wave output devices and the program's own level on each.
#include "mmsystem/active_sound.h"
#include "mmsystem/output_level.h"
#include "win16/mmsystem.h"

namespace {

UINT CheckDevice(win16::mmsystem::SoundDevices& devices, UINT device) {
    if (device >= devices.WaveOutCount()) return MMSYSERR_BADDEVICEID;
    if (!devices.HasVolumeControl(device)) return MMSYSERR_NOTSUPPORTED;
    return MMSYSERR_NOERROR;
}

}  // namespace

UINT WINAPI waveOutGetNumDevs(void) {
    return win16::mmsystem::WithActiveSound([](auto& active) { return active.devices->WaveOutCount(); });
}

UINT WINAPI waveOutGetVolume(UINT uDeviceID, LPDWORD lpdwVolume) {
    using namespace win16::mmsystem;
    return WithActiveSound([&](ActiveSound& active) -> UINT {
        const UINT result = CheckDevice(*active.devices, uDeviceID);
        if (result != MMSYSERR_NOERROR) return result;
        if (lpdwVolume == nullptr) return MMSYSERR_INVALPARAM;
        *lpdwVolume = DeviceLevel(uDeviceID);
        return MMSYSERR_NOERROR;
    });
}

UINT WINAPI waveOutSetVolume(UINT uDeviceID, DWORD dwVolume) {
    using namespace win16::mmsystem;
    return WithActiveSound([&](ActiveSound& active) -> UINT {
        const UINT result = CheckDevice(*active.devices, uDeviceID);
        if (result == MMSYSERR_NOERROR) SetDeviceLevel(uDeviceID, dwVolume);
        return result;
    });
}
