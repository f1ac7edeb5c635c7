/*
 * Table-driven checks of wsprintf: each Case pairs a name, a lambda that formats into the given
 * buffer and returns the count, and the expected text. The parameterized test runs every lambda
 * against a buffer prefilled with '#'. Plain %d, %u and %x work on 16-bit values, while the l
 * forms take 32-bit ones. Two further tests check the 1024-byte output bound and the va_list form.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "win/strings.h"

namespace {

// name becomes the test name suffix through the last argument of INSTANTIATE_TEST_SUITE_P, so
// gtest needs it to be unique and made of letters, digits and underscores.
struct Case {
    const char* name;
    std::function<int(char*)> format;
    const char* expected;
};

class Wsprintf : public ::testing::TestWithParam<Case> {};

TEST_P(Wsprintf, Formats) {
    char out[1100];
    std::memset(out, '#', sizeof out);
    const Case& c = GetParam();
    // The count returned must equal the length of the expected text, so it leaves out the
    // terminator.
    const int n = c.format(out);
    EXPECT_STREQ(out, c.expected);
    EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected)));
}

// The largest DWORD, to show that %lu prints the full unsigned 32-bit range.
const DWORD kBig = 4294967295u;

// Worked values from the table: %d of 40000 prints -25536 (40000 - 65536), %u of 65541 prints 5,
// and %u of -1 prints 65535. A width is only a minimum, so %5lu of 1234567 prints all seven
// digits, and %3s leaves "p.m." whole while padding "AM" to " AM". %05d puts the sign before the
// zeros, and a lone % at the end prints nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, Wsprintf,
    ::testing::Values(
        // The execution time of an acknowledgement.
        Case{"time_zero", [](char* o) { return wsprintf(o, "%4u:%02u.%02u", 0, 0, 0); },
             "   0:00.00"},
        Case{"time_minute", [](char* o) { return wsprintf(o, "%4u:%02u.%02u", 1, 1, 23); },
             "   1:01.23"},
        Case{"time_hour", [](char* o) { return wsprintf(o, "%4u:%02u.%02u", 59, 59, 99); },
             "  59:59.99"},
        Case{"time_wide", [](char* o) { return wsprintf(o, "%4u:%02u.%02u", 12345, 5, 7); },
             "12345:05.07"},
        // The record counts of an acknowledgement.
        Case{"counts",
             [](char* o) {
                 // Each width pads on the left, and 70000 prints whole because %lu reads a 32-bit
                 // DWORD, where plain %u would keep only 16 bits.
                 return wsprintf(o, "%5lu  Deleted%12lu  Inserted\n%5lu  Selected%10lu  Updated",
                                 DWORD{3}, DWORD{70000}, DWORD{0}, DWORD{123456789});
             },
             "    3  Deleted       70000  Inserted\n    0  Selected 123456789  Updated"},
        Case{"counts_overflow_width", [](char* o) { return wsprintf(o, "%5lu|", DWORD{1234567}); },
             "1234567|"},
        Case{"lu_max", [](char* o) { return wsprintf(o, "%lu", kBig); }, "4294967295"},
        Case{"ld_negative", [](char* o) { return wsprintf(o, "%ld", LONG{-70000}); }, "-70000"},
        Case{"lx", [](char* o) { return wsprintf(o, "%lx %lX", DWORD{0xDEADBEEF}, DWORD{0xBEEF}); },
             "deadbeef BEEF"},
        // Plain numbers are the period's 16-bit int.
        Case{"d", [](char* o) { return wsprintf(o, "%d %i", -5, 42); }, "-5 42"},
        Case{"d_16bit", [](char* o) { return wsprintf(o, "%d", 40000); }, "-25536"},
        Case{"u_16bit", [](char* o) { return wsprintf(o, "%u", 65536 + 5); }, "5"},
        Case{"u_negative", [](char* o) { return wsprintf(o, "%u", -1); }, "65535"},
        Case{"x", [](char* o) { return wsprintf(o, "%x %X %04x %#x", 255, 255, 10, 255); },
             "ff FF 000a 0xff"},
        Case{"x_16bit", [](char* o) { return wsprintf(o, "%x", -1); }, "ffff"},
        Case{"zero_pad_negative", [](char* o) { return wsprintf(o, "%05d", -42); }, "-0042"},
        Case{"left", [](char* o) { return wsprintf(o, "%-5d|%-4s|", 42, "ab"); }, "42   |ab  |"},
        Case{"precision_number", [](char* o) { return wsprintf(o, "%.3d", 7); }, "007"},
        // The date and time stamp.
        Case{"date", [](char* o) { return wsprintf(o, "%02d%s%02d%s%02d ", 3, "/", 5, "/", 1992); },
             "03/05/1992 "},
        Case{"time_am",
             [](char* o) { return wsprintf(o, "%02d%s%02d%s%02d%3s", 6, ":", 47, ":", 20, "AM"); },
             "06:47:20 AM"},
        Case{
            "time_long_suffix",
            [](char* o) { return wsprintf(o, "%02d%s%02d%s%02d%3s", 6, ":", 47, ":", 20, "p.m."); },
            "06:47:20p.m."},
        Case{"time_blank_suffix", [](char* o) { return wsprintf(o, "%3s|", "   "); }, "   |"},
        Case{"empty_separator", [](char* o) { return wsprintf(o, "%02d%s%02d", 3, "", 5); },
             "0305"},
        // Strings and characters.
        Case{"error_report",
             [](char* o) {
                 return wsprintf(o, "ERROR %s. Error detected at line %u of %s", "syntax", 12,
                                 "SELECT");
             },
             "ERROR syntax. Error detected at line 12 of SELECT"},
        Case{"string_precision",
             [](char* o) { return wsprintf(o, "%.2s|%5.3s|", "abcdef", "abcdef"); }, "ab|  abc|"},
        Case{"char", [](char* o) { return wsprintf(o, "%c%c", 'o', 'k'); }, "ok"},
        Case{"percent", [](char* o) { return wsprintf(o, "100%%"); }, "100%"},
        Case{"ansi_bytes", [](char* o) { return wsprintf(o, "%s", "caf\xE9"); }, "caf\xE9"},
        Case{"null_string",
             [](char* o) { return wsprintf(o, "[%s]", static_cast<const char*>(nullptr)); },
             "[(null)]"},
        Case{"trailing_percent", [](char* o) { return wsprintf(o, "50%"); }, "50"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// 2000 characters plus "5" would need 2001 bytes. The output stops at 1023 characters with the
// terminator at out[1023], the count is 1023, and out[1024] still holds the '#' fill.
TEST(WsprintfBound, OutputStopsAt1024BytesWithTerminator) {
    const std::string big(2000, 'x');
    char out[2100];
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(wsprintf(out, "%s%d", big.c_str(), 5), 1023);
    EXPECT_EQ(std::strlen(out), 1023u);
    EXPECT_EQ(out[1024], '#');  // nothing written past the bound
}

// Turns variable arguments into a va_list for wvsprintf; va_end must follow va_start before
// returning.
int through_va_list(char* out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = wvsprintf(out, format, args);
    va_end(args);
    return n;
}

TEST(WsprintfBound, VaListFormAgrees) {
    char out[64];
    // 10 is "rows=" plus "   42", the value padded to a width of five.
    EXPECT_EQ(through_va_list(out, "%s=%5lu", "rows", DWORD{42}), 10);
    EXPECT_STREQ(out, "rows=   42");
}

}  // namespace
