/*
 * Builds the Time/Date stamp. Each call rereads the [intl] settings from WIN.INI and takes the
 * moment from a replaceable clock hook, or from the C library's local time when no hook is set. It
 * then orders day, month and year as iDate asks and writes them with the time into the caller's
 * buffer.
 */
#include "pad/date_time_stamp.h"

#include <cstdio>
#include <ctime>

namespace {

// The hook set by SetStampClock. It is shared by every stamp until it is replaced.
STAMPCLOCK g_clock = nullptr;

void read_clock(STAMPTIME* now) {
    if (g_clock) {
        g_clock(now);
        return;
    }
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    // struct tm counts years from 1900 and months from 0, so the record filled next converts them
    // to the full year and to 1-12.
    localtime_r(&t, &tm);
    *now = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace

STAMPCLOCK SetStampClock(STAMPCLOCK clock) {
    const STAMPCLOCK previous = g_clock;
    g_clock = clock;
    return previous;
}

void FormatDateTimeStamp(LPSTR buffer) {
    const int date_order = GetProfileInt("intl", "iDate", 0);
    const int clock_24 = GetProfileInt("intl", "iTime", 0);
    char date_separator[2];
    char time_separator[2];
    char morning[5];
    char evening[5];
    GetProfileString("intl", "sDate", "/", date_separator, sizeof date_separator);
    GetProfileString("intl", "sTime", ":", time_separator, sizeof time_separator);
    GetProfileString("intl", "s1159", "AM", morning, sizeof morning);
    GetProfileString("intl", "s2359", "PM", evening, sizeof evening);

    STAMPTIME now{};
    read_clock(&now);

    // The year keeps all its digits because %02d only pads; a month of 3 prints as 03.
    int first = now.month, second = now.day, third = now.year;
    if (date_order == 1) {
        first = now.day;
        second = now.month;
    } else if (date_order != 0) {
        first = now.year;
        second = now.month;
        third = now.day;
    }
    int hour = now.hour;
    // Three blanks keep a 24-hour stamp as wide as a 12-hour one with a suffix of up to three
    // characters.
    const char* suffix = "   ";
    if (clock_24 != 1) {
        suffix = hour < 12 ? morning : evening;
        // Hour 13 becomes 01 with s2359; hours 0 and 12 both print as 00.
        hour %= 12;
    }
    // The 24-byte cap is the buffer size the caller must supply; snprintf cuts anything longer
    // rather than writing past it.
    std::snprintf(buffer, 24, "%02d%s%02d%s%02d %02d%s%02d%s%02d%3s", first, date_separator, second,
                  date_separator, third, hour, time_separator, now.minute, time_separator,
                  now.second, suffix);
}
