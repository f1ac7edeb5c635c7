/*
 * Checks conversion between Windows-1252 bytes and UTF-8 in both directions, the flag
 * utf8_to_cp1252 sets when it had to substitute, and that every nonzero byte survives a round
 * trip.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/strings/cp1252.h"

namespace {

TEST(Cp1252, ConvertsBothWays) {
    struct Row {
        const char* ansi;
        const char* utf8;
    } rows[] = {
        {"plain", "plain"},
        {"caf\xE9", "caf\xC3\xA9"},
        {"\x80", "\xE2\x82\xAC"},          // euro sign
        {"\x9F\xFF", "\xC5\xB8\xC3\xBF"},  // Y and y with diaeresis
        {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
        {"\x81", "\xC2\x81"},  // undefined byte: the C1 control
    };
    for (const auto& row : rows) {
        EXPECT_EQ(kernel::cp1252_to_utf8(row.ansi), row.utf8);
        // Starting the flag at true shows that the call clears it when nothing was replaced.
        bool replaced = true;
        EXPECT_EQ(kernel::utf8_to_cp1252(row.utf8, &replaced), row.ansi);
        EXPECT_FALSE(replaced);
    }
}

TEST(Cp1252, WhatTheSetCannotHoldBecomesAQuestionMark) {
    struct Row {
        std::string utf8;
        const char* ansi;
    } rows[] = {
        {"\xE6\x97\xA5\xE6\x9C\xAC", "??"},  // two CJK characters
        {"a\xF0\x9F\x98\x80z", "a?z"},       // an emoji
        {"bad\xC3", "bad?"},                 // cut sequence
        {"\xFFx", "?x"},                     // not UTF-8 at all
        {"\xC0\x80", "??"},                  // overlong form
    };
    // Each row needs at least one substitution. A whole character outside the set gives one '?',
    // while a cut, stray or overlong sequence gives one per unusable byte.
    for (const auto& row : rows) {
        // Starting the flag at false shows that the call sets it.
        bool replaced = false;
        EXPECT_EQ(kernel::utf8_to_cp1252(row.utf8, &replaced), row.ansi);
        EXPECT_TRUE(replaced);
    }
}

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
    // Every byte value from 1 to 255 is included, undefined ones too, which travel as C1 controls
    // as the first test shows.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    bool replaced = true;
    EXPECT_EQ(kernel::utf8_to_cp1252(kernel::cp1252_to_utf8(all), &replaced), all);
    EXPECT_FALSE(replaced);
}

}  // namespace
