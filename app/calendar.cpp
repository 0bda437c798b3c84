#include "app/calendar.h"

const SHORT MonthLengthTable[2][13] = {
    {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

SHORT IsLeapYear(SHORT year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// A year that starts in March: January and February count as months 13 and
// 14 of the year before. 0 is Sunday.
SHORT DayOfWeek(SHORT year, SHORT month, SHORT day) {
    SHORT y = year;
    SHORT m = month;
    if (m == 1 || m == 2) {
        y -= 1;
        m += 12;
    }
    SHORT s = y + y / 4 - y / 100 + y / 400 + (13 * m + 8) / 5 + day;
    return s % 7;
}

// Days since 1970-01-01, which is day 1; every earlier date is day 1 too.
// A month past December counts the whole year before it, so that a
// hand-edited month never reads beyond the table.
LONG DayNumber(SHORT year, SHORT month, SHORT day) {
    if (year < 1970) {
        year = 1970;
        month = 1;
        day = 1;
    }
    LONG number = day;
    SHORT lastMonth = month > 13 ? 13 : month;
    for (SHORT m = 1; m < lastMonth; m++) number += MonthLengthTable[IsLeapYear(year)][m];
    for (SHORT y = 1970; y < year; y++) number += 365 + IsLeapYear(y);
    return number;
}
