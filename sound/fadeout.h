// A recording that ends a phrase while its voice is still loud is faded in
// memory before it plays, so that the phrase ends as speech ends.
#pragma once

#include <windows.h>

// Long enough to be heard as the voice dying away, short enough to leave the
// word's last vowel whole.
#define SPEECH_END_FADE_MS 20

// Fades the last `ms` of an 8-bit PCM WAVE image of `size` bytes in place:
// the level falls evenly in decibels, as a voice dies away, and the last
// sample is silence. An image in any other format is left as it is.
void FadeOutWaveImage(LPBYTE image, DWORD size, WORD ms);
