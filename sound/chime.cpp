#include "sound/chime.h"

#include "app/program.h"
#include "app/settings.h"
#include "res/resource.h"
#include "sound/speech.h"
#include "sound/wave.h"

#define COMM_PORTS      5
#define COMM_IN_QUEUE   1024
#define COMM_OUT_QUEUE  128

BOOL IsIntervalMinute(SHORT minute) {
    switch (Settings.IntervalTime) {
    case IDC_INTERVAL_1MIN:  return TRUE;
    case IDC_INTERVAL_5MIN:  return minute % 5 == 0;
    case IDC_INTERVAL_10MIN: return minute % 10 == 0;
    case IDC_INTERVAL_15MIN: return minute % 15 == 0;
    case IDC_INTERVAL_20MIN: return minute % 20 == 0;
    case IDC_INTERVAL_30MIN: return minute == 0 || minute == 30;
    case IDC_INTERVAL_60MIN: return minute == 0;
    default:                 return FALSE;
    }
}

static void PlayBuiltInSound(LPCSTR name) {
    BeginVolumeOverride();
    PlayWaveResource(name);
    EndVolumeOverride();
}

// The user's file plays on by itself; the clock's level is handed back as
// soon as it has started.
static void PlayIntervalFile(void) {
    if (Settings.NTimeWaveFile[0] == '\0') return;
    BeginVolumeOverride();
    sndPlaySound(Settings.NTimeWaveFile, SND_ASYNC | SND_NODEFAULT);
    EndVolumeOverride();
}

// On the full hour as many strokes as the twelve-hour clock shows (midnight
// strikes twelve), at any other minute one.
static int StrokeCount(SHORT hour, SHORT minute) {
    if (minute != 0) return 1;
    int n = hour > 12 ? hour - 12 : hour;
    return n == 0 ? 12 : n;
}

static void PlayWallClockStrokes(SHORT hour, SHORT minute) {
    HGLOBAL image = LoadResource(hInst, FindResource(hInst, "WALLCLOCK", "WAVE"));
    LPCSTR stroke = (LPCSTR)LockResource(image);
    for (int i = StrokeCount(hour, minute); i > 0; i--) sndPlaySound(stroke, SND_MEMORY | SND_NODEFAULT);
    if (image) {
        UnlockResource(image);
        FreeResource(image);
    }
}

// The voice says the time when it starts speaking, which an alarm's long
// sound before it may have made later than the minute that was due; the
// strokes count the hour that was due.
void PlayIntervalSound(SHORT hour, SHORT minute) {
    switch (Settings.TimeSound) {
    case IDC_SOUND_VOICE:
        AnnounceTimeNow();
        break;
    case IDC_SOUND_WALLCLOCK:
        BeginVolumeOverride();
        PlayWallClockStrokes(hour, minute);
        EndVolumeOverride();
        break;
    case IDC_SOUND_KINKON:
        PlayBuiltInSound("WKINKON");
        break;
    case IDC_SOUND_WAVEFILE:
        PlayIntervalFile();
        break;
    case IDC_SOUND_MISSING4:
        PlayBuiltInSound("WCUCKO");     // not among the recordings: silence
        break;
    case IDC_SOUND_PIPIPI:
        PlayBuiltInSound("WPIPIPI");
        break;
    case IDC_SOUND_MISSING7:
        PlayBuiltInSound("WPINPON");    // not among the recordings: silence
        break;
    default:
        break;
    }
}

BOOL IsCommPortBusy(void) {
    if (Settings.CommCheck == 0) return FALSE;
    for (int port = 1; port <= COMM_PORTS; port++) {
        char name[8];
        wsprintf(name, "COM%d", port);
        int cid = OpenComm(name, COMM_IN_QUEUE, COMM_OUT_QUEUE);
        if (cid == IE_OPEN) return TRUE;
        if (cid >= 0) CloseComm(cid);
    }
    return FALSE;
}

BOOL IsMidiOutBusy(void) {
    if (Settings.CheckMIDI == 0 || MidiDeviceCount == 0) return FALSE;
    for (UINT device = 0; device < MidiDeviceCount; device++) {
        HMIDIOUT midi;
        UINT result = midiOutOpen(&midi, device, 0, 0, 0);
        if (result == MMSYSERR_ALLOCATED) return TRUE;
        if (result == MMSYSERR_NOERROR) midiOutClose(midi);
    }
    return FALSE;
}
