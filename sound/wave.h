// Playing the clock's recordings, and the volume override that lets the
// clock's own sounds play at a level of the user's choosing.
#pragma once

#include <windows.h>

#define VOLUME_LEVELS   11
#define MAX_WAVE_DEVICES 10

extern const WORD VolumeTable[VOLUME_LEVELS];
// The wave and MIDI output devices, counted once at start-up.
extern WORD WaveDeviceCount;
extern WORD MidiDeviceCount;

void PlayWaveResource(LPCSTR name);
void BeginVolumeOverride(void);
void EndVolumeOverride(void);
