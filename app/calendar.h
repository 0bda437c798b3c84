// Calendar arithmetic for the alarms.
#pragma once

#include <windows.h>

extern const SHORT MonthLengthTable[2][13];

SHORT IsLeapYear(SHORT year);
SHORT DayOfWeek(SHORT year, SHORT month, SHORT day);
LONG  DayNumber(SHORT year, SHORT month, SHORT day);
