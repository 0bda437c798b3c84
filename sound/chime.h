// The interval sound and the checks that hold it back.
#pragma once

#include <windows.h>

BOOL IsIntervalMinute(SHORT minute);
void PlayIntervalSound(SHORT hour, SHORT minute);
BOOL IsCommPortBusy(void);
BOOL IsMidiOutBusy(void);
