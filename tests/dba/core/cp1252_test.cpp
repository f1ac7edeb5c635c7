/*
 * Tests the CP1252 and UTF-8 conversions in both directions, and the mapping from UTF-8 byte
 * offsets to character counts. Each is checked against a table of inputs and the exact results
 * expected back.
 */
#include "core/cp1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, ConvertsToUtf8ByteByByte) {
    struct Case {
        std::string cp1252, utf8;
    } cases[] = {
        {"A z", "A z"},           {"\xE9", "\xC3\xA9"},  // é
        {"\x80", "\xE2\x82\xAC"},                        // euro sign
        {"\x81", "\xC2\x81"},                            // undefined byte keeps its value
        {"\x9F", "\xC5\xB8"},                            // Y with diaeresis
        {"\xFF", "\xC3\xBF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dba::cp1252_to_utf8(c.cp1252), c.utf8) << c.utf8;
}

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    // Bytes 1 through 255 are collected, 255 in all. The round trip must return each one,
    // including 0x81, which the forward conversion keeps as the code point of the same value.
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    std::string back;
    dba::utf8_to_cp1252(dba::cp1252_to_utf8(all), back);
    EXPECT_EQ(back, all);
}

TEST(Cp1252, WhatItCannotHoldBecomesAQuestionMark) {
    struct Case {
        std::string utf8, cp1252;
    } cases[] = {
        {"\xE6\x97\xA5\xE6\x9C\xAC", "??"},  // two CJK characters
        {"\xF0\x9F\x98\x80!", "?!"},         // an emoji
        {"a\xC3", "a?"},                     // truncated sequence
        {"\xFF"
         "b",
         "?b"},  // invalid lead byte
        {"\xE2\x82\xAC", "\x80"},
    };
    for (const auto& c : cases) {
        std::string out;
        dba::utf8_to_cp1252(c.utf8, out);
        EXPECT_EQ(out, c.cp1252) << c.utf8;
    }
}

TEST(Cp1252, MapsUtf8OffsetsBackToCharacters) {
    const std::string text = "caf\xE9 \x80x";  // café €x
    // UTF-8: c a f é(2) space €(3) x
    struct Case {
        std::size_t utf8, chars;
    } cases[] = {{0, 0}, {3, 3}, {5, 4}, {6, 5}, {9, 6}, {10, 7}, {99, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(dba::utf8_offset_to_chars(text, c.utf8), c.chars);
    // This takes UTF-8 itself, so é's two bytes count as one character.
    EXPECT_EQ(dba::utf8_length_in_chars("caf\xC3\xA9"), 4u);
}

}  // namespace
