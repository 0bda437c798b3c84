// The once-a-minute alarm check.
#pragma once

#include <windows.h>

void CheckAlarms(SHORT year, SHORT month, SHORT day, SHORT hour, SHORT minute);
