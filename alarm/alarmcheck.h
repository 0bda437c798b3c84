// The once-a-minute alarm check.
#pragma once

#include <windows.h>

// AlarmWeek picks one of the weekday choices; string IDS_WEEKDAY_00 + choice
// names it in the alarm dialog's list.
#define WEEKDAY_CHOICES 12

// Rings what is due at that minute; tells which alarms disarmed themselves
// (bit i for alarm i), whose menu check marks the caller then takes off.
WORD CheckAlarms(SHORT year, SHORT month, SHORT day, SHORT hour, SHORT minute);
// An alarm set anew may ring again for a minute it has rung for.
void ForgetAlarmRings(int index);
