#include "sound/fadeout.h"

#include <math.h>
#include <string.h>

#define SILENCE_8BIT 128
// How far the level falls before the last step to silence; below one step
// of 8 bits for the loudest voice.
#define FADE_DEPTH_DB 40.0

typedef struct tagPCM8SAMPLES {
    LPBYTE Samples;
    DWORD  Frames;
    WORD   Channels;
    DWORD  Rate;
} PCM8SAMPLES;

static WORD ReadWord(const BYTE* p) { return (WORD)(p[0] | p[1] << 8); }
static DWORD ReadDword(const BYTE* p) { return (DWORD)ReadWord(p) | (DWORD)ReadWord(p + 2) << 16; }

static BOOL ReadPcm8Format(const BYTE* body, DWORD size, PCM8SAMPLES* pcm) {
    if (size < 16) return FALSE;
    pcm->Channels = ReadWord(body + 2);
    pcm->Rate = ReadDword(body + 4);
    return ReadWord(body) == WAVE_FORMAT_PCM && ReadWord(body + 14) == 8 && pcm->Channels > 0;
}

// Walks the RIFF chunks to the samples; FALSE unless "fmt " says 8-bit PCM
// before "data" begins, and "data" lies within the image.
static BOOL FindPcm8Samples(LPBYTE image, DWORD size, PCM8SAMPLES* pcm) {
    if (size < 12 || memcmp(image, "RIFF", 4) != 0 || memcmp(image + 8, "WAVE", 4) != 0) return FALSE;
    DWORD riff = ReadDword(image + 4);
    DWORD end = riff < size - 8 ? 8 + riff : size;
    BOOL pcm8 = FALSE;
    for (DWORD at = 12; at + 8 <= end;) {
        LPBYTE body = image + at + 8;
        DWORD chunk = ReadDword(image + at + 4);
        if (chunk > end - at - 8) return FALSE;
        if (memcmp(image + at, "fmt ", 4) == 0) pcm8 = ReadPcm8Format(body, chunk, pcm);
        if (memcmp(image + at, "data", 4) == 0) {
            if (!pcm8) return FALSE;
            pcm->Samples = body;
            pcm->Frames = chunk / pcm->Channels;
            return TRUE;
        }
        at += 8 + chunk + (chunk & 1);
    }
    return FALSE;
}

// Falls from 1 a steady number of decibels a frame, shifted down so that
// the fade's last frame is 0.
static double FadeGain(DWORD frame, DWORD frames) {
    double depth = pow(10.0, -FADE_DEPTH_DB / 20.0);
    double level = pow(depth, (double)(frame + 1) / frames);
    return (level - depth) / (1.0 - depth);
}

void FadeOutWaveImage(LPBYTE image, DWORD size, WORD ms) {
    PCM8SAMPLES pcm;
    if (image == NULL || !FindPcm8Samples(image, size, &pcm)) return;
    DWORD frames = pcm.Rate * ms / 1000;
    if (frames > pcm.Frames) frames = pcm.Frames;
    LPBYTE sample = pcm.Samples + (pcm.Frames - frames) * pcm.Channels;
    for (DWORD frame = 0; frame < frames; frame++) {
        double gain = FadeGain(frame, frames);
        for (WORD c = 0; c < pcm.Channels; c++, sample++)
            *sample = (BYTE)(SILENCE_8BIT + floor((*sample - SILENCE_8BIT) * gain + 0.5));
    }
}
