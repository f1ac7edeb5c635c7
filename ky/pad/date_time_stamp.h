// The date and time stamp that command Time/Date puts into a pad.
#pragma once

#include "windows.h"

// A moment of the local clock: the full year, month 1-12, day 1-31, hour
// 0-23, minute and second.
struct STAMPTIME {
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
};

// Reads the clock into the record.
using STAMPCLOCK = void (*)(STAMPTIME* now);

// Makes `clock` the clock that stamps read (NULL: the system's local time).
// Answers the clock that was in use before (NULL for the system's).
STAMPCLOCK SetStampClock(STAMPCLOCK clock);

// Writes the stamp for the current local date and time into `buffer` (at
// least 24 bytes), in the format [intl] of WIN.INI asks for, read afresh:
// the date in the order of iDate (0 month-day-year, 1 day-month-year, else
// year-month-day) joined by sDate and followed by a blank; then the time
// joined by sTime, on the 24-hour clock with three blanks when iTime is 1,
// else on the 12-hour clock (hours 0 and 12 written 00) with s1159 or s2359
// right-aligned in three places. Missing keys give 0, 0, "/", ":", "AM", "PM";
// separators are cut to 1 character and suffixes to 4. At most 23 characters.
void FormatDateTimeStamp(LPSTR buffer);
