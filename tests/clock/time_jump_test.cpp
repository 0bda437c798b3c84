// Alarms while the wall clock jumps: set forward and corrected, set back
// across a minute that rang, the repeated hour at the end of summer time,
// and a machine suspended for hours. Every case runs the clock in a
// process of its own, in its own time zone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "clock_harness.h"
#include "kernel/time_source.h"

namespace {

constexpr int64_t kMinute = 60'000;
constexpr int64_t kHour = 60 * kMinute;
constexpr int64_t kDay = 24 * kHour;

// The wall clock set by `jump` (as the system clock is set), then `stall`
// milliseconds in which the program does not run (a busy machine), then
// `run` milliseconds of the machine's time passing.
struct Step {
    int64_t jump;
    int64_t run;
    int64_t stall = 0;
};

struct JumpCase {
    const char* name;
    const char* time_zone;
    const char* start;
    std::vector<std::string> settings;
    std::vector<Step> steps;
    // The local minute of every ring, in order.
    std::vector<std::string> rings;
};

std::vector<std::string> Alarm(int n, const std::vector<std::string>& keys) {
    std::vector<std::string> lines = {"AlarmEnable=1", "AlarmSound=121", "AlarmPopup=312"};
    lines.insert(lines.end(), keys.begin(), keys.end());
    for (std::string& line : lines) line.insert(line.find('='), std::to_string(n));
    return lines;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> lines = {"IntervalTime=0"};
    for (const auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
    return lines;
}

const std::vector<std::string> kDaily0730 = Alarm(1, {"AlarmHour=7", "AlarmMin=30", "AlarmDayOrWeek=340", "AlarmWeek=0"});

std::string LocalMinuteNow() {
    const time_t now = static_cast<time_t>(win16::Time().WallMs() / 1000);
    char text[24];
    strftime(text, sizeof text, "%a %Y-%m-%d %H:%M", localtime(&now));
    return text;
}

void PrintTo(const JumpCase& c, std::ostream* out) { *out << c.name; }

class TimeJumps : public testing::TestWithParam<JumpCase> {};

TEST_P(TimeJumps, EveryAlarmRingsAtItsMinuteAndNoMinuteTwice) {
    const JumpCase& c = GetParam();
    setenv("TZ", c.time_zone, 1);
    tzset();
    ClockHarness clock(c.start);
    // Each ring of the built-in beeps plays WPIPIPI three times.
    std::vector<std::string> rings;
    int beeps = 0;
    clock.Sound().SetPlayObserver([&](const std::string& name) {
        if (name == "WPIPIPI" && beeps++ % 3 == 0) rings.push_back(LocalMinuteNow());
    });
    clock.WriteSettings(SettingsFile(c.settings));
    clock.Start("-N");
    for (const Step& step : c.steps) {
        clock.Runner().Clock().JumpWall(step.jump);
        clock.Runner().Clock().Pass(static_cast<uint64_t>(step.stall));
        clock.RunFor(static_cast<uint64_t>(step.run));
    }
    EXPECT_EQ(rings, c.rings);
}

INSTANTIATE_TEST_SUITE_P(
    Alarms, TimeJumps,
    testing::Values(
        // 2026-12-21 is a Monday. Ahead for a minute, then corrected.
        JumpCase{"ForwardADayAndBack", "UTC0", "2026-12-21 07:00:00",
                 Join({kDaily0730, Alarm(2, {"AlarmHour=7", "AlarmMin=40", "AlarmDayOrWeek=341", "AlarmEveryYear=1",
                                             "AlarmMonth=12", "AlarmDay=21"})}),
                 {{0, 10 * kMinute}, {kDay, kMinute}, {-kDay, kDay + kHour}},
                 {"Mon 2026-12-21 07:30", "Mon 2026-12-21 07:40", "Tue 2026-12-22 07:30"}},
        JumpCase{"ForwardAYearAndBack", "UTC0", "2026-12-21 07:00:00",
                 Join({kDaily0730, Alarm(2, {"AlarmHour=7", "AlarmMin=40", "AlarmDayOrWeek=341", "AlarmEveryYear=1",
                                             "AlarmMonth=12", "AlarmDay=21"})}),
                 {{0, 10 * kMinute}, {365 * kDay, kMinute}, {-365 * kDay, kDay + kHour}},
                 {"Mon 2026-12-21 07:30", "Mon 2026-12-21 07:40", "Tue 2026-12-22 07:30"}},
        // Ahead onto Tuesday's alarm minute: it rings then, wrongly but
        // unavoidably; the real Tuesday's minute, a day later, rings again.
        JumpCase{"ForwardOntoAnAlarmMinuteAndBack", "UTC0", "2026-12-21 07:20:00", Join({kDaily0730}),
                 {{0, kMinute}, {kDay, 10 * kMinute}, {-kDay, 2 * kDay}},
                 {"Tue 2026-12-22 07:30", "Tue 2026-12-22 07:30", "Wed 2026-12-23 07:30"}},
        // Corrected by exactly a day within a minute: the hour and minute
        // read the same, the day is new and its alarm rings.
        JumpCase{"ForwardExactlyADayWithinAMinute", "UTC0", "2026-12-21 07:29:00", Join({kDaily0730}),
                 {{0, 80'000}, {kDay, 2 * kMinute}},
                 {"Mon 2026-12-21 07:30", "Tue 2026-12-22 07:30"}},
        JumpCase{"BackAnHourAcrossARingingMinute", "UTC0", "2026-12-21 07:29:30", Join({kDaily0730}),
                 {{0, 30 * kMinute}, {-kHour, kDay + kHour}},
                 {"Mon 2026-12-21 07:30", "Tue 2026-12-22 07:30"}},
        // Summer time ends on 2026-10-25 at 03:00: 02:00 to 03:00 comes twice.
        JumpCase{"TheRepeatedHourWhenSummerTimeEnds", "Europe/Berlin", "2026-10-25 01:50:00",
                 Join({Alarm(1, {"AlarmHour=2", "AlarmMin=30", "AlarmDayOrWeek=340", "AlarmWeek=0"}),
                       Alarm(2, {"AlarmHour=2", "AlarmMin=40", "AlarmDayOrWeek=341", "AlarmEveryYear=1",
                                 "AlarmMonth=10", "AlarmDay=25"})}),
                 {{0, kDay + 2 * kHour}},
                 {"Sun 2026-10-25 02:30", "Sun 2026-10-25 02:40", "Mon 2026-10-26 02:30"}},
        // The wall clock moves on while the machine sleeps; its own time
        // does not. Due one-time and every-year alarms ring at once, the
        // daily one waits for its next minute.
        JumpCase{"ASuspendForHours", "UTC0", "2026-12-21 06:00:00",
                 Join({kDaily0730,
                       Alarm(2, {"AlarmHour=8", "AlarmMin=0", "AlarmDayOrWeek=341", "AlarmYear=2026",
                                 "AlarmMonth=12", "AlarmDay=21"}),
                       Alarm(3, {"AlarmHour=8", "AlarmMin=15", "AlarmDayOrWeek=341", "AlarmEveryYear=1",
                                 "AlarmMonth=12", "AlarmDay=21"})}),
                 {{0, 10 * kMinute}, {4 * kHour, kDay}},
                 {"Mon 2026-12-21 10:10", "Mon 2026-12-21 10:10", "Tue 2026-12-22 07:30"}},
        // Minutes no tick saw, within the hour before it runs again: their
        // alarms ring late, once each, in the order of their minutes.
        JumpCase{"ForwardAFewMinutesOverAnAlarm", "UTC0", "2026-12-21 07:28:00", Join({kDaily0730}),
                 {{0, kMinute}, {5 * kMinute, kDay}},
                 {"Mon 2026-12-21 07:34", "Tue 2026-12-22 07:30"}},
        JumpCase{"ABusyMachineOverAlarmsOfThreeKinds", "UTC0", "2026-12-21 07:29:00",
                 Join({kDaily0730,
                       Alarm(2, {"AlarmHour=7", "AlarmMin=31", "AlarmDayOrWeek=341", "AlarmYear=2026",
                                 "AlarmMonth=12", "AlarmDay=21"}),
                       Alarm(3, {"AlarmHour=7", "AlarmMin=32", "AlarmDayOrWeek=341", "AlarmEveryYear=1",
                                 "AlarmMonth=12", "AlarmDay=21"})}),
                 {{0, 30'000}, {0, kDay, 50 * kMinute}},
                 {"Mon 2026-12-21 08:19", "Mon 2026-12-21 08:19", "Mon 2026-12-21 08:19", "Tue 2026-12-22 07:30"}},
        // Longer than an hour unseen: only the one-time and every-year
        // alarms of the day catch up, as after a suspend.
        JumpCase{"ForwardTwoHoursOverAnAlarm", "UTC0", "2026-12-21 07:00:00", Join({kDaily0730}),
                 {{0, kMinute}, {2 * kHour, kDay}},
                 {"Tue 2026-12-22 07:30"}},
        // Summer time starts on 2027-03-28 at 02:00, which becomes 03:00:
        // what was due in the hour that never came rings at 03:00.
        JumpCase{"TheHourSkippedWhenSummerTimeStarts", "Europe/Berlin", "2027-03-28 01:50:00",
                 Join({Alarm(1, {"AlarmHour=2", "AlarmMin=30", "AlarmDayOrWeek=340", "AlarmWeek=0"}),
                       Alarm(2, {"AlarmHour=2", "AlarmMin=40", "AlarmDayOrWeek=341", "AlarmEveryYear=1",
                                 "AlarmMonth=3", "AlarmDay=28"})}),
                 {{0, kDay + kHour}},
                 {"Sun 2027-03-28 03:00", "Sun 2027-03-28 03:00", "Mon 2027-03-29 02:30"}},
        // A minute counted from 1970 no longer fits in 32 bits after 6053.
        JumpCase{"ADailyAlarmInLateYears", "UTC0", "6100-03-01 07:29:00", Join({kDaily0730}), {{0, kDay + kHour}},
                 {"Mon 6100-03-01 07:30", "Tue 6100-03-02 07:30"}},
        JumpCase{"ADailyAlarmOnTheLastDayTheCalendarHolds", "UTC0", "9999-12-31 07:29:00", Join({kDaily0730}),
                 {{0, kHour}}, {"Fri 9999-12-31 07:30"}}),
    [](const testing::TestParamInfo<JumpCase>& param) { return std::string(param.param.name); });

}  // namespace
