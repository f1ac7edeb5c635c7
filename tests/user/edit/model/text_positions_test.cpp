#include <gtest/gtest.h>

#include "platform/user/controls/edit/text_positions.h"

namespace {

using namespace user::edit;

TEST(TextPositions, CrLfIsOneStep) {
    const std::string_view t = "ab\r\ncd";
    EXPECT_EQ(next_char(t, 2), 4u);
    EXPECT_EQ(previous_char(t, 4), 2u);
    EXPECT_EQ(next_char(t, 6), 6u);
    EXPECT_EQ(previous_char(t, 0), 0u);
    EXPECT_EQ(snap_position(t, 3), 2u);
    EXPECT_EQ(snap_position(t, 99), 6u);
}

struct WordCase {
    UINT pos;
    UINT next;
    UINT previous;
};

TEST(TextPositions, WordSteps) {
    //                      0123456789012345 6 7890123
    const std::string_view t = "select a,  b from\r\n  t;";
    const WordCase cases[] = {
        {0, 7, 0},     // start of the text
        {3, 7, 0},     // inside "select"
        {7, 11, 0},    // at "a,"
        {11, 13, 7},   // at "b"
        {17, 19, 13},  // end of the first line: next goes past CR LF
        {19, 21, 17},  // start of the second line: previous goes back over it
        {21, 23, 19},  // at "t;" after leading blanks
        {23, 23, 21},  // end of the text
    };
    for (const auto& c : cases) {
        EXPECT_EQ(next_word(t, c.pos), c.next) << c.pos;
        EXPECT_EQ(previous_word(t, c.pos), c.previous) << c.pos;
    }
}

TEST(TextPositions, WordAtPoint) {
    const std::string_view t = "select  abc\r\nx";
    EXPECT_EQ(word_at(t, 2), std::make_pair(UINT{0}, UINT{6}));
    EXPECT_EQ(word_at(t, 6), std::make_pair(UINT{6}, UINT{8}));    // on the blanks
    EXPECT_EQ(word_at(t, 11), std::make_pair(UINT{8}, UINT{11}));  // end of line: word to the left
    EXPECT_EQ(word_at(t, 14), std::make_pair(UINT{13}, UINT{14}));
    EXPECT_EQ(word_at("", 0), std::make_pair(UINT{0}, UINT{0}));
}

}  // namespace
