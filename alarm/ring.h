// Ringing an alarm: its notice window and its sound.
#pragma once

#include <windows.h>

extern SHORT RingingAlarm;
extern SHORT AlarmSoundLooping;

void RingAlarm(SHORT index);
