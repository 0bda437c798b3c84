// The once-a-minute alarm check.
#pragma once

#include <windows.h>

void CheckAlarms(SHORT year, SHORT month, SHORT day, SHORT hour, SHORT minute);
// An alarm set anew may ring again for a minute it has rung for.
void ForgetAlarmRings(int index);
