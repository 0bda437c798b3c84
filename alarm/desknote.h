// A ringing alarm on the desktop's notifications: its time and message,
// with buttons that stop it (as the notice's OK does) and put it off for
// SnoozeMinutes. Where the desktop shows no notifications nothing changes.
#pragma once

#include <windows.h>

// The alarm `index` rings with a notice or its message.
void NoteAlarmOnDesktop(SHORT index);
// The ringing ended: the alarms' notifications go.
void WithdrawAlarmNotes(void);
