#include "sound/wave.h"

#include "app/program.h"
#include "app/settings.h"

WORD WaveDeviceCount;
WORD MidiDeviceCount;

const WORD VolumeTable[VOLUME_LEVELS] = {
    0, 6553, 13107, 19660, 26214, 32768, 39321, 45875, 52428, 58982, 65535,
};

// What each device reported at the last BeginVolumeOverride, and whether
// that call changed the device (only those are put back).
typedef struct tagVOLUMESLOT {
    DWORD SavedVolume;
    WORD  Mark;
} VOLUMESLOT;

static VOLUMESLOT VolumeSlots[MAX_WAVE_DEVICES];

void PlayWaveResource(LPCSTR name) {
    HRSRC found = FindResource(hInst, name, "WAVE");
    HGLOBAL image = LoadResource(hInst, found);
    LPCSTR bytes = (LPCSTR)LockResource(image);

    sndPlaySound(bytes, SND_MEMORY | SND_NODEFAULT);
    if (image) {
        UnlockResource(image);
        FreeResource(image);
    }
}

// A level beyond the table (only a hand-edited file holds one) plays at
// full volume rather than reading past the table.
static WORD OverrideLevel(void) {
    SHORT index = Settings.WaveVolume;
    if (index < 0 || index >= VOLUME_LEVELS) index = VOLUME_LEVELS - 1;
    return VolumeTable[index];
}

void BeginVolumeOverride(void) {
    if (Settings.SetVolume == 0) return;
    WORD level = OverrideLevel();
    for (UINT device = 0; device < WaveDeviceCount; device++) {
        VOLUMESLOT* slot = &VolumeSlots[device];
        if (waveOutGetVolume(device, &slot->SavedVolume) == MMSYSERR_NOERROR) {
            slot->Mark = 1;
            waveOutSetVolume(device, MAKELONG(level, level));
        } else {
            slot->Mark = 0;
        }
    }
}

void EndVolumeOverride(void) {
    if (Settings.SetVolume == 0) return;
    for (UINT device = 0; device < WaveDeviceCount; device++)
        if (VolumeSlots[device].Mark == 1) waveOutSetVolume(device, VolumeSlots[device].SavedVolume);
}
