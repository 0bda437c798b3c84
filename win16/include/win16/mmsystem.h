// MMSYSTEM: the simple sound service, the wave output devices' volume and
// the MIDI output devices, as a Windows 3.1 program calls them.
#pragma once

#include "win16/types.h"

// Error codes shared by every MMSYSTEM function.
#define MMSYSERR_BASE 0
#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR (MMSYSERR_BASE + 1)
#define MMSYSERR_BADDEVICEID (MMSYSERR_BASE + 2)
#define MMSYSERR_NOTENABLED (MMSYSERR_BASE + 3)
#define MMSYSERR_ALLOCATED (MMSYSERR_BASE + 4)
#define MMSYSERR_INVALHANDLE (MMSYSERR_BASE + 5)
#define MMSYSERR_NODRIVER (MMSYSERR_BASE + 6)
#define MMSYSERR_NOMEM (MMSYSERR_BASE + 7)
#define MMSYSERR_NOTSUPPORTED (MMSYSERR_BASE + 8)
#define MMSYSERR_BADERRNUM (MMSYSERR_BASE + 9)
#define MMSYSERR_INVALFLAG (MMSYSERR_BASE + 10)
#define MMSYSERR_INVALPARAM (MMSYSERR_BASE + 11)

#define WAVERR_BASE 32
#define MIDIERR_BASE 64
#define MIDIERR_NODEVICE (MIDIERR_BASE + 4)

// sndPlaySound options.
#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010

// Plays a RIFF WAVE sound: a DOS file name, or with SND_MEMORY a pointer to
// a whole RIFF file in memory. One sound plays at a time and a new request
// ends the one playing (with SND_NOSTOP the request fails instead). NULL
// stops any sound. A sound that cannot be played is silence and gives FALSE;
// no default sound exists. SND_LOOP repeats an SND_ASYNC sound until the
// next request.
BOOL WINAPI sndPlaySound(LPCSTR lpszSoundName, UINT wFlags);

// Wave output devices.
#define WAVE_MAPPER ((UINT)-1)
// The format tag of PCM samples in a WAVE file's "fmt " chunk.
#define WAVE_FORMAT_PCM 1

UINT WINAPI waveOutGetNumDevs(void);
// The device's output level: low word left, high word right, 0..65535. It
// is this program's own level, applied to what it plays, never the system
// mixer's.
UINT WINAPI waveOutGetVolume(UINT uDeviceID, LPDWORD lpdwVolume);
UINT WINAPI waveOutSetVolume(UINT uDeviceID, DWORD dwVolume);

// MIDI output devices.
typedef HANDLE HMIDIOUT;
typedef HMIDIOUT* LPHMIDIOUT;

#define MIDI_MAPPER ((UINT)-1)

#define CALLBACK_TYPEMASK 0x00070000l
#define CALLBACK_NULL 0x00000000l
#define CALLBACK_WINDOW 0x00010000l
#define CALLBACK_TASK 0x00020000l
#define CALLBACK_FUNCTION 0x00030000l

UINT WINAPI midiOutGetNumDevs(void);
// Only CALLBACK_NULL is supported. A device that another program holds
// answers MMSYSERR_ALLOCATED.
UINT WINAPI midiOutOpen(LPHMIDIOUT lphMidiOut, UINT uDeviceID, DWORD dwCallback, DWORD dwInstance, DWORD dwFlags);
UINT WINAPI midiOutClose(HMIDIOUT hMidiOut);
// Sends a channel message of up to three bytes, packed low byte first.
UINT WINAPI midiOutShortMsg(HMIDIOUT hMidiOut, DWORD dwMsg);
