#include <gtest/gtest.h>

#include "app/calendar.h"

namespace {

struct DateCase {
    SHORT year, month, day;
    LONG dayNumber;
    SHORT weekday;
};

TEST(Calendar, DayNumberAndWeekdayOfKnownDates) {
    const DateCase cases[] = {
        {1969, 7, 20, 1, 0},     {1970, 1, 1, 1, 4},      {1970, 12, 31, 365, 4},  {1971, 1, 1, 366, 5},
        {1972, 2, 29, 790, 2},   {1972, 3, 1, 791, 3},    {1995, 1, 1, 9132, 0},   {1995, 12, 31, 9496, 0},
        {2000, 2, 29, 11017, 2}, {2000, 3, 1, 11018, 3},  {2024, 2, 29, 19783, 4}, {2099, 12, 31, 47482, 4},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(DayNumber(c.year, c.month, c.day), c.dayNumber);
        EXPECT_EQ(DayOfWeek(c.year, c.month, c.day), c.weekday);
    }
}

TEST(Calendar, LeapYearsFollowTheGregorianRule) {
    for (SHORT year : {1996, 2000, 2024, 2400}) EXPECT_EQ(IsLeapYear(year), 1) << year;
    for (SHORT year : {1900, 1995, 2100, 2023}) EXPECT_EQ(IsLeapYear(year), 0) << year;
}

TEST(Calendar, DaysBeyondTheirMonthCarryOver) {
    EXPECT_EQ(DayNumber(1995, 2, 31), DayNumber(1995, 3, 3));
    EXPECT_EQ(DayNumber(1995, 0, 10), 9141);
    // A hand-edited month past December counts the whole year and reads
    // nothing beyond the table.
    EXPECT_EQ(DayNumber(1995, 14, 1), DayNumber(1995, 13, 1));
    EXPECT_EQ(DayNumber(1995, 13, 1), DayNumber(1996, 1, 1));
}

TEST(Calendar, WeekdaysAgreeWithDayNumbersOverManyYears) {
    // Consecutive days step the weekday by one, across months and leap days.
    for (SHORT year = 1970; year <= 2100; year += 13) {
        for (SHORT month = 1; month <= 12; month++) {
            SHORT length = MonthLengthTable[IsLeapYear(year)][month];
            for (SHORT day = 1; day <= length; day++) {
                LONG n = DayNumber(year, month, day);
                EXPECT_EQ(DayOfWeek(year, month, day), (n - 1 + 4) % 7) << year << "-" << month << "-" << day;
            }
        }
    }
}

}  // namespace
