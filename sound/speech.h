// The spoken time, built from recorded fragments.
#pragma once

#include <windows.h>

#define SPEECH_NAMES 39

extern const char* const SpeechNameTable[SPEECH_NAMES];

void SpeakTime(SHORT hour, SHORT minute);
void AnnounceTime(SHORT hour, SHORT minute);
void AnnounceTimeNow(void);
