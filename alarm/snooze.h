// The desktop's snooze: an alarm put off rings again, once, SnoozeMinutes
// after the press, with its own sound and notice. What is put off is kept
// in nozos.ini ("AlarmSnooze%d", the local minute it is due), so a restart
// keeps it; one that came due while the clock was not running rings at the
// first check.
#pragma once

#include <windows.h>

// Reads what the file holds put off; called once at start-up.
void LoadSnoozes(void);
// The alarm `index` is put off from now.
void SnoozeAlarm(SHORT index);
// The alarm was set again or cleared in its dialog: it is put off no more.
void CancelSnooze(SHORT index);
// Rings whatever is due by the given minute; called with the alarm check.
void CheckSnoozes(SHORT year, SHORT month, SHORT day, SHORT hour, SHORT minute);
