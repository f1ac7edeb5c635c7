/*
 * Checks the ANSI helpers on the whole 8-bit set: case mapping of strings, counted buffers and
 * single characters; character classes; the ordering of lstrcmp and lstrcmpi; copying,
 * concatenation and length; and stepping with AnsiNext and AnsiPrev.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "win/strings.h"

namespace {

TEST(AnsiCase, StringFormsFoldTheWholeSet) {
    struct Row {
        const char* mixed;
        const char* upper;
        const char* lower;
    } rows[] = {
        {"Select * from T1", "SELECT * FROM T1", "select * from t1"},
        {"caf\xE9 \xC9t\xE9", "CAF\xC9 \xC9T\xC9", "caf\xE9 \xE9t\xE9"},
        {"\xFF\x9F", "\x9F\x9F", "\xFF\xFF"},  // y with diaeresis
        {"\x9A\x8A\x9C\x8C\x9E\x8E", "\x8A\x8A\x8C\x8C\x8E\x8E", "\x9A\x9A\x9C\x9C\x9E\x9E"},
        {"\xDF\xD7\xF7\xB5", "\xDF\xD7\xF7\xB5", "\xDF\xD7\xF7\xB5"},  // no pairs
        {"c:\\ky\\report.sql", "C:\\KY\\REPORT.SQL", "c:\\ky\\report.sql"},
    };
    // Bytes without a case partner pass through unchanged in every form. AnsiUpper returns its
    // argument, and AnsiUpperBuff converts exactly the count given and returns that count.
    for (const auto& row : rows) {
        std::string up = row.mixed;
        std::string low = row.mixed;
        EXPECT_EQ(AnsiUpper(up.data()), up.data());
        EXPECT_EQ(up, row.upper);
        AnsiLower(low.data());
        EXPECT_EQ(low, row.lower);
        std::string buff = row.mixed;
        EXPECT_EQ(AnsiUpperBuff(buff.data(), static_cast<UINT>(buff.size())), buff.size());
        EXPECT_EQ(buff, row.upper);
    }
}

TEST(AnsiCase, SingleCharacterForms) {
    // AnsiUpper and AnsiLower also take a character carried in the pointer value itself, and give
    // back the converted character the same way, so the result is read from the pointer's low
    // byte.
    auto upper_of = [](unsigned char c) {
        return static_cast<unsigned char>(reinterpret_cast<std::uintptr_t>(
            AnsiUpper(reinterpret_cast<LPSTR>(std::uintptr_t{c}))));
    };
    EXPECT_EQ(upper_of('a'), 'A');
    EXPECT_EQ(upper_of(0xE9), 0xC9);
    EXPECT_EQ(upper_of('1'), '1');
    EXPECT_EQ(static_cast<unsigned char>(reinterpret_cast<std::uintptr_t>(
                  AnsiLower(reinterpret_cast<LPSTR>(std::uintptr_t{0xC0})))),
              0xE0);
    EXPECT_EQ(AnsiUpperChar('\xFF'), '\x9F');
    EXPECT_EQ(AnsiLowerChar('Q'), 'q');
}

TEST(AnsiClasses, LettersIncludeAccentedOnes) {
    EXPECT_TRUE(IsCharAlpha('\xE9'));
    EXPECT_TRUE(IsCharUpper('\xC9'));
    EXPECT_TRUE(IsCharLower('\xDF'));
    // Of the bytes that have no case partner in the first test, '\xD7' is not a letter, while
    // '\xDF' still counts as lower case.
    EXPECT_FALSE(IsCharAlpha('\xD7'));
    EXPECT_FALSE(IsCharAlpha('1'));
    EXPECT_TRUE(IsCharAlphaNumeric('1'));
    EXPECT_FALSE(IsCharUpper('a'));
}

// Strings are compared first with case folded, and case only breaks ties, lower before upper. So
// "untitled" sorts before "UNTITLED", and "apple" before "Banana" even though 'B' is below 'a' as
// a byte.
TEST(LstrCompare, FoldedFirstThenCase) {
    struct Row {
        const char* a;
        const char* b;
        int cmp;   // sign of lstrcmp
        int cmpi;  // sign of lstrcmpi
    } rows[] = {
        {"UNTITLED", "UNTITLED", 0, 0},    {"untitled", "UNTITLED", -1, 0},
        {"UNTITLED", "untitled", 1, 0},    {"apple", "Banana", -1, -1},  // letters before case
        {"abc", "abcd", -1, -1},           {"", "a", -1, -1},
        {"\xE9t\xE9", "\xC9T\xC9", -1, 0}, {"b", "A", 1, 1},
    };
    // Only the sign of the result is fixed, so it is reduced to -1, 0 or 1 before comparing.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const auto& row : rows) {
        EXPECT_EQ(sign(lstrcmp(row.a, row.b)), row.cmp) << row.a << " vs " << row.b;
        EXPECT_EQ(sign(lstrcmpi(row.a, row.b)), row.cmpi) << row.a << " vs " << row.b;
    }
}

TEST(LstrCopy, CopyCatLength) {
    char buf[32];
    EXPECT_EQ(lstrcpy(buf, "Query"), buf);
    EXPECT_EQ(lstrcat(buf, " Editor"), buf);
    EXPECT_STREQ(buf, "Query Editor");
    EXPECT_EQ(lstrlen(buf), 12);
    // A null string has length 0.
    EXPECT_EQ(lstrlen(nullptr), 0);
}

TEST(AnsiWalk, NextAndPrevStopAtTheEnds) {
    const char* s = "ab";
    EXPECT_EQ(AnsiNext(s), s + 1);
    // AnsiNext does not move past the terminator, and AnsiPrev does not move before the start.
    EXPECT_EQ(AnsiNext(s + 2), s + 2);
    EXPECT_EQ(AnsiPrev(s, s + 2), s + 1);
    EXPECT_EQ(AnsiPrev(s, s), s);
}

}  // namespace
