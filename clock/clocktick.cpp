// ClockTick runs twice a second from the 500 ms timer. It compares the time
// with the previous tick's: a new second drives the face and the icon title,
// a new minute the interval sound, the alarms and the window title. A minute
// in which no tick ran (a long sound blocked the loop) is never examined.
// The date counts as well as the hour and minute: a clock corrected by whole
// days lands on a minute that is new although it reads the same.
#include "clock/clocktick.h"

#include "alarm/alarmcheck.h"
#include "alarm/ring.h"
#include "alarm/snooze.h"
#include "clock/caption.h"
#include "clock/face.h"
#include "settings/settings.h"
#include "shell/sysmenu.h"
#include "sound/chime.h"

#define COMPACT_EVERY_TICKS 20

static ClockSample TickSample;
static SHORT PreviousSecond = -1;
static SHORT PreviousMinute = -1;
static SHORT PreviousHour = -1;
static SHORT PreviousDay = -1;
static SHORT PreviousMonth = -1;
static SHORT PreviousYear = -1;
static SHORT CompactTicks;

void SampleClock(ClockSample* sample) {
    time_t now;
    time(&now);
    struct tm* local = localtime(&now);
    sample->Year = (SHORT)(local->tm_year + 1900);
    sample->Month = (SHORT)(local->tm_mon + 1);
    sample->Day = (SHORT)local->tm_mday;
    sample->Hour = (SHORT)local->tm_hour;
    sample->Minute = (SHORT)local->tm_min;
    sample->Second = (SHORT)local->tm_sec;
}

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

// Tells whether the interval sound is due; the alarms ring on the way.
static BOOL NewMinute(HWND hwnd) {
    BOOL due = IsIntervalMinute(TickSample.Minute);
    if (Settings.EnableAllAlarm == 1) {
        CheckAlarms(TickSample.Year, TickSample.Month, TickSample.Day, TickSample.Hour, TickSample.Minute);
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
}

void ClockTick(HWND hwnd) {
    BOOL intervalDue = FALSE;

    KeepIconOnTop(hwnd);
    SampleClock(&TickSample);
    if (PreviousSecond < 0) PreviousSecond = TickSample.Second;
    if (PreviousMinute < 0) PreviousMinute = TickSample.Minute;

    if (TickSample.Second != PreviousSecond && IsWindowVisible(hwnd)) NewSecond(hwnd);
    if (IsNewMinute()) intervalDue = NewMinute(hwnd);
    if (intervalDue && !IsIntervalHeldBack()) PlayIntervalSound(TickSample.Hour, TickSample.Minute);
    CompactMemory();

    RememberSample();
}
