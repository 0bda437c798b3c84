// ClockTick runs twice a second from the 500 ms timer. It compares the time
// with the previous tick's: a new second drives the face and the icon title,
// a new minute the interval sound, the alarms and the window title. The
// alarms of minutes in which no tick ran (a long sound blocked the loop, a
// busy machine, the clock set forward, the hour that summer time skips) ring
// late rather than never, when no more than an hour passed unseen; after a
// longer gap (a suspend) only the minute the clock now shows is checked.
// The date counts as well as the hour and minute: a clock corrected by whole
// days lands on a minute that is new although it reads the same.
#include "shell/clocktick.h"

#include "app/sampleclock.h"

#include "alarm/alarmcheck.h"
#include "alarm/ring.h"
#include "alarm/snooze.h"
#include "app/calendar.h"
#include "app/settings.h"
#include "clock/caption.h"
#include "clock/face.h"
#include "shell/sysmenu.h"
#include "sound/chime.h"

#define COMPACT_EVERY_TICKS 20
#define CATCH_UP_SECONDS (60 * 60)
// An hour of minutes, and the hour that summer time skips within it.
#define CATCH_UP_MINUTES (3 * 60)

static ClockSample TickSample;
static SHORT PreviousSecond = -1;
static SHORT PreviousMinute = -1;
static SHORT PreviousHour = -1;
static SHORT PreviousDay = -1;
static SHORT PreviousMonth = -1;
static SHORT PreviousYear = -1;
static time_t PreviousTime;
static time_t TickTime;
static SHORT CompactTicks;

static void KeepIconOnTop(HWND hwnd) {
    if (Settings.BringIconToTop == 1 && CommandBusy == 0)
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

static void NewSecond(HWND hwnd) {
    if (Settings.AnimateIcon == 1) AnimateFace();
    if (IsTimeInIcon())
        DrawTimeInIcon(TickSample.Hour, TickSample.Minute,
                       TickSample.Minute != PreviousMinute || TickSample.Hour != PreviousHour);
    UpdateTitleWindow(hwnd);
}

static BOOL IsSameMinute(const ClockSample* a, const ClockSample* b) {
    return a->Minute == b->Minute && a->Hour == b->Hour && a->Day == b->Day && a->Month == b->Month &&
           a->Year == b->Year;
}

static void StepMinute(ClockSample* sample) {
    sample->Second = 0;
    if (++sample->Minute < 60) return;
    sample->Minute = 0;
    if (++sample->Hour < 24) return;
    sample->Hour = 0;
    if (++sample->Day <= MonthLengthTable[IsLeapYear(sample->Year)][sample->Month]) return;
    sample->Day = 1;
    if (++sample->Month <= 12) return;
    sample->Month = 1;
    sample->Year++;
}

static WORD CheckAlarmsAt(const ClockSample* sample) {
    return CheckAlarms(sample->Year, sample->Month, sample->Day, sample->Hour, sample->Minute);
}

// Every minute the wall clock shows between the previous tick's and this
// one's, in order, when the machine's time between them was an hour at
// most. The wall minutes count, not the seconds: the hour that summer time
// skips is checked too, so its alarms ring at the first minute after it.
// A clock set back, or one that was away longer, checks only this minute.
static WORD CheckAlarmsSinceLastTick(void) {
    ClockSample minute;
    WORD disarmed = 0;
    time_t gap = TickTime - PreviousTime;
    minute.Year = PreviousYear;
    minute.Month = PreviousMonth;
    minute.Day = PreviousDay;
    minute.Hour = PreviousHour;
    minute.Minute = PreviousMinute;
    if (PreviousYear < 0 || gap < 0 || gap > CATCH_UP_SECONDS) return CheckAlarmsAt(&TickSample);
    for (int n = 0; n < CATCH_UP_MINUTES && !IsSameMinute(&minute, &TickSample); n++) {
        StepMinute(&minute);
        disarmed |= CheckAlarmsAt(&minute);
    }
    if (!IsSameMinute(&minute, &TickSample)) disarmed |= CheckAlarmsAt(&TickSample);
    return disarmed;
}

static void TakeOffCheckMarks(HWND hwnd, WORD disarmed) {
    for (int i = 0; i < ALARM_COUNT; i++)
        if (disarmed & (1 << i)) SetAlarmCheckMark(hwnd, i, 0);
}

// Tells whether the interval sound is due; the alarms ring on the way.
static BOOL NewMinute(HWND hwnd) {
    BOOL due = IsIntervalMinute(TickSample.Minute);
    if (Settings.EnableAllAlarm == 1) {
        TakeOffCheckMarks(hwnd, CheckAlarmsSinceLastTick());
        CheckSnoozes(TickSample.Year, TickSample.Month, TickSample.Day, TickSample.Hour, TickSample.Minute);
    }
    if (TitleShowsTime == 1 && Settings.HideIcon == 0) UpdateCaption(hwnd, TickSample.Hour, TickSample.Minute);
    return due;
}

// The sound of a minute that is held back is dropped, not delayed.
static BOOL IsIntervalHeldBack(void) {
    return IsCommPortBusy() || IsMidiOutBusy() || AlarmSoundLooping == 1;
}

static void CompactMemory(void) {
    if (Settings.GarbageCollection != 1) return;
    if (++CompactTicks < COMPACT_EVERY_TICKS) return;
    CompactTicks = 0;
    GlobalCompact(0);
}

static BOOL IsNewMinute(void) {
    return TickSample.Minute != PreviousMinute || TickSample.Hour != PreviousHour || TickSample.Day != PreviousDay ||
           TickSample.Month != PreviousMonth || TickSample.Year != PreviousYear;
}

static void RememberSample(void) {
    PreviousYear = TickSample.Year;
    PreviousMonth = TickSample.Month;
    PreviousDay = TickSample.Day;
    PreviousHour = TickSample.Hour;
    PreviousMinute = TickSample.Minute;
    PreviousSecond = TickSample.Second;
    PreviousTime = TickTime;
}

void ClockTick(HWND hwnd) {
    BOOL intervalDue = FALSE;

    KeepIconOnTop(hwnd);
    time(&TickTime);
    SampleClockAt(TickTime, &TickSample);
    if (PreviousSecond < 0) PreviousSecond = TickSample.Second;
    if (PreviousMinute < 0) PreviousMinute = TickSample.Minute;

    if (TickSample.Second != PreviousSecond && IsWindowVisible(hwnd)) NewSecond(hwnd);
    if (IsNewMinute()) intervalDue = NewMinute(hwnd);
    if (intervalDue && !IsIntervalHeldBack()) PlayIntervalSound(TickSample.Hour, TickSample.Minute);
    CompactMemory();

    RememberSample();
}
