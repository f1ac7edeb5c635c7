// The date and time stamp in the formats [intl] asks for.
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "pad/date_time_stamp.h"
#include "support/dos_sandbox.h"

namespace {

// The fixed time fixed_clock answers; each case sets it before formatting.
STAMPTIME g_now;

void fixed_clock(STAMPTIME* now) {
    *now = g_now;
}

class DateTimeStamp : public DosSandbox {
protected:
    void SetUp() override {
        DosSandbox::SetUp();
        // SetStampClock returns the clock it replaces. TearDown puts that clock back, so tests
        // after this one see the usual clock.
        previous_ = SetStampClock(fixed_clock);
    }
    void TearDown() override {
        SetStampClock(previous_);
        DosSandbox::TearDown();
    }
    void write_win_ini(const std::string& intl) {
        // Only an [intl] section is written, so any key not given falls back to its default. With
        // nothing given, the stamp reads "03/05/1992 06:47:20 PM".
        std::ofstream(root_ + "/win/WIN.INI") << "[intl]\n" << intl;
    }
    STAMPCLOCK previous_ = nullptr;
};

// In 12-hour time, 12:05 shows as 00:05 PM and 0:05 as 00:05 AM. iDate=7 is laid out like 2, and
// iTime=2 like 0. An AM/PM string is cut to four characters ("morning" becomes "morn"), while
// 24-hour time pads with three spaces.
TEST_F(DateTimeStamp, FollowsTheNationalFormats) {
    const struct {
        const char* intl;
        int hour, minute, second;
        const char* stamp;
    } cases[] = {
        {"", 18, 47, 20, "03/05/1992 06:47:20 PM"},
        {"", 6, 47, 20, "03/05/1992 06:47:20 AM"},
        {"", 12, 5, 0, "03/05/1992 00:05:00 PM"},
        {"", 0, 5, 0, "03/05/1992 00:05:00 AM"},
        {"iDate=1\niTime=1\nsDate=.\nsTime=:\n", 18, 47, 20, "05.03.1992 18:47:20   "},
        {"iDate=2\n", 18, 47, 20, "1992/03/05 06:47:20 PM"},
        {"iDate=7\n", 18, 47, 20, "1992/03/05 06:47:20 PM"},
        {"sDate=\n", 18, 47, 20, "03051992 06:47:20 PM"},
        {"s2359=p.m.\n", 18, 47, 20, "03/05/1992 06:47:20p.m."},
        {"s1159=morning\n", 6, 47, 20, "03/05/1992 06:47:20morn"},
        {"sDate=--\nsTime=\ns1159=\n", 6, 7, 8, "03-05-1992 060708   "},
        {"iTime=2\n", 23, 59, 59, "03/05/1992 11:59:59 PM"},
    };
    for (const auto& c : cases) {
        write_win_ini(c.intl);
        g_now = {1992, 3, 5, c.hour, c.minute, c.second};
        char buffer[74];
        // The '#' fill shows up in the comparison if the terminator were missing or a byte were
        // left unwritten.
        std::memset(buffer, '#', sizeof buffer);
        FormatDateTimeStamp(buffer);
        EXPECT_STREQ(buffer, c.stamp) << c.intl;
    }
}

TEST_F(DateTimeStamp, ReadsTheSettingsAfreshEachTime) {
    g_now = {1992, 3, 5, 18, 47, 20};
    char buffer[74];
    write_win_ini("");
    FormatDateTimeStamp(buffer);
    EXPECT_STREQ(buffer, "03/05/1992 06:47:20 PM");
    // The default layout is 10 date characters, a space, 8 time characters and " PM": 22
    // characters in all.
    EXPECT_EQ(std::strlen(buffer), 22u);
    write_win_ini("iDate=1\n");
    FormatDateTimeStamp(buffer);
    // A second call with changed settings gives a new layout, so the settings are not cached
    // between calls.
    EXPECT_STREQ(buffer, "05/03/1992 06:47:20 PM");
}

// "p.m." replaces " PM" and adds one character, so 23 characters and the terminator fill the
// 24-byte buffer exactly.
TEST_F(DateTimeStamp, TheLongestStampFitsTwentyThreeCharacters) {
    write_win_ini("s2359=p.m.\n");
    g_now = {1992, 12, 31, 23, 59, 59};
    char buffer[24];
    FormatDateTimeStamp(buffer);
    EXPECT_STREQ(buffer, "12/31/1992 11:59:59p.m.");
    EXPECT_EQ(std::strlen(buffer), 23u);
}

TEST_F(DateTimeStamp, ReadsTheSystemClockByDefault) {
    // Passing nullptr selects the system clock; TearDown still restores the hook saved in SetUp.
    SetStampClock(nullptr);
    write_win_ini("iDate=2\niTime=1\nsDate=-\n");
    char buffer[74];
    FormatDateTimeStamp(buffer);
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char year[16];
    // Only the "YYYY-" prefix is compared. iDate=2 with sDate=- puts the year first, and the rest
    // of the stamp depends on the moment of the call.
    std::snprintf(year, sizeof year, "%04d-", tm.tm_year + 1900);
    EXPECT_EQ(std::string(buffer).substr(0, 5), year);
    EXPECT_EQ(std::strlen(buffer), 22u);
}

}  // namespace
